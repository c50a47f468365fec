#pragma once

namespace dw {

class Node;

// Whether the two pictures of the board are here. In the browser they are fetched when a
// level opens; until both are here the board takes no taps (the differences would score on
// a blank picture), and a fetch that failed (no network) shows the no-network notice until
// the fetcher's next try brings them.
class BoardPictures {
public:
    enum class State { Here, Coming, Unavailable };

    static State of(const Node* original, const Node* different);
};

}  // namespace dw
