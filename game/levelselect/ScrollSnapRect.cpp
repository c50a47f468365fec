/*
 * Page geometry is worked out once in start(): SetPagePositions() places the cards and stores, for
 * each page, the container position that centres it. Movement afterwards is the container's
 * anchored position going to one of those stored values, at once through SetPage() or over several
 * frames through LerpToPage() and update(). Buttons and finished drags end in LerpToPage(), which
 * picks the target, while update() does the gliding. Each frame update() also chooses the active
 * cards, reads the current card's lock and publishes the page as the selected level in
 * SharedState. StartBtnClick() relies on that lock state.
 */
#include "game/levelselect/ScrollSnapRect.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Button.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/ScrollRect.hpp"
#include "game/levelselect/LevelLockUnlockScript.hpp"
#include "game/levelselect/LevelSelectionManager.hpp"
#include "game/progress/LevelPictures.hpp"
#include "game/progress/NotEnoughStarsMessage.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/progress/SceneIndex.hpp"
#include "game/progress/SharedState.hpp"
#include "game/progress/SoundManager.hpp"

namespace dw {

namespace {
// Real time is a sum of frame times; a drag that lasts the threshold to within a microsecond
// lasts the threshold, so a swipe exactly at the limit never counts as fast by rounding luck.
constexpr double swipeTimeTolerance = 1e-6;

// Silent when there is no sound manager, so paging works without one.
void playClick() {
    if (SoundManager::instance()) SoundManager::instance()->play(SoundManager::instance()->Click);
}

// A sprite field counts as set when it names a picture.
bool isSet(const Sprite& s) { return !s.name.empty(); }
}  // namespace

// The order matters: the positions must exist before SetPage() can move to the saved page, since
// it returns at once while the list is empty. Without a content node the page count is zero and
// the position list stays empty, which is what the other methods test before they move anything.
void ScrollSnapRect::start() {
    // The saved number is used unchecked here; SetPage() clamps it, so a value past the last card
    // opens the last card.
    startingPage = PlayerPrefs::getInt(SavedKeys::SelectPage);
    _scrollRectComponent = node().getComponent<ScrollRect>();
    _scrollRectRect = &node();
    _container = _scrollRectComponent ? _scrollRectComponent->content : nullptr;
    if (!_container) {
        Log::error("ScrollSnapRect on " + node().name() + " has no scroll area with a content node; it shows no pages");
        _pageCount = 0;
        return;
    }
    _pageCount = _container->childCount();
    // Vertical paging needs a scroll area that is vertical and not horizontal; one that allows
    // both, or neither, pages sideways.
    _horizontal = !(_scrollRectComponent->vertical && !_scrollRectComponent->horizontal);
    _lerp = false;
    SetPagePositions();
    SetPage(startingPage);
    InitPageSelection();
    // The buttons keep a handle instead of a raw pointer, so a click that arrives after the pager
    // is gone finds nothing and does nothing.
    Handle<ScrollSnapRect> self = handle<ScrollSnapRect>();
    if (auto* b = nextButton ? nextButton->getComponent<Button>() : nullptr)
        b->onClick("NextScreen", [self] {
            if (auto* pager = self.get()) pager->NextScreen();
        });
    if (auto* b = prevButton ? prevButton->getComponent<Button>() : nullptr)
        b->onClick("PreviousScreen", [self] {
            if (auto* pager = self.get()) pager->PreviousScreen();
        });
}

// Sizes the container to hold all the pages end to end and fills _pagePositions, where index i
// belongs to child i. A page is as long as the scroll area's own rect along the paging axis, cut
// to whole units.
void ScrollSnapRect::SetPagePositions() {
    if (!_container) return;
    Vec2 rect = _scrollRectRect->rectSize();
    int pageSize = static_cast<int>(_horizontal ? rect.x : rect.y);
    int total = _pageCount * pageSize;
    if (_horizontal) {
        _container->setSizeDelta({static_cast<float>(total), 0});
        _container->setAnchoredPosition({static_cast<float>(total / 2), 0});
    } else {
        _container->setSizeDelta({0, static_cast<float>(total)});
        _container->setAnchoredPosition({0, static_cast<float>(total / 2)});
    }
    // A fast swipe has to stay shorter than one page; longer drags snap to the nearest page
    // instead.
    _fastSwipeThresholdMaxLimit = pageSize;
    _pagePositions.clear();
    for (int i = 0; i < _pageCount && i < _container->childCount(); ++i) {
        // With three pages of 1000 units, total is 3000 and the cards sit at -1000, 0 and 1000.
        // The container moves the opposite way to centre a card, so the stored positions are 1000,
        // 0 and -1000. Vertical pages run downwards, so there the signs are swapped.
        Vec2 placement = _horizontal ? Vec2(static_cast<float>(pageSize / 2 - total / 2 + i * pageSize), 0)
                                     : Vec2(0, static_cast<float>(total / 2 - pageSize / 2 - i * pageSize));
        _container->child(i)->setAnchoredPosition(placement);
        _pagePositions.push_back(-placement);
    }
}

// Needs at least one page: with none the upper bound would be -1, below the lower one, which
// std::clamp does not allow. SetPage() and LerpToPage() return before that can happen.
int ScrollSnapRect::clampPage(int aPageIndex) const {
    return std::clamp(aPageIndex, 0, static_cast<int>(_pagePositions.size()) - 1);
}

void ScrollSnapRect::SetPage(int aPageIndex) {
    // With no pages there is nowhere to go: the pager shows nothing.
    if (_pagePositions.empty()) return;
    aPageIndex = clampPage(aPageIndex);
    _container->setAnchoredPosition(_pagePositions[static_cast<size_t>(aPageIndex)]);
    _currentPage = aPageIndex;
}

// The target becomes the current page at once, before the glide has moved anything. A second tap
// during a glide therefore counts from the target: two quick taps on next from page 2 lead to page
// 4 in a longer pack.
void ScrollSnapRect::LerpToPage(int aPageIndex) {
    if (_pagePositions.empty()) return;
    aPageIndex = clampPage(aPageIndex);
    _lerpTo = _pagePositions[static_cast<size_t>(aPageIndex)];
    _currentPage = aPageIndex;
    _lerp = true;
}

void ScrollSnapRect::update() {
    if (_lerp) {
        float rate = IsLastFirst ? fastLerpRate : decelerationRate;
        // The step is a share of the distance still left, so the glide slows as it nears the page.
        // At a rate of 10 and a frame of 0.016 s it covers 0.16 of the rest, at 28 about 0.45. The
        // cap at 1 keeps a long frame from overshooting.
        float t = std::min(1.0f, rate * Time::deltaTime());
        Vec2 from = _container->anchoredPosition();
        Vec2 to = from + (_lerpTo - from) * t;
        _container->setAnchoredPosition(to);
        // A glide by shares would not land exactly by itself, so within half a unit (0.25 squared)
        // it is put on the page. Clearing the scroll area's velocity keeps leftover motion from
        // carrying it off again.
        if ((to - _lerpTo).sqrMagnitude() < stopDistanceSquared) {
            _container->setAnchoredPosition(_lerpTo);
            IsLastFirst = false;
            _lerp = false;
            if (_scrollRectComponent) _scrollRectComponent->velocity = {};
        }
    }
    // Runs after the glide's step, so the active cards match the position this frame is drawn
    // with.
    showCardsInView();
    if (_pagePositions.empty() || _currentPage >= _container->childCount()) return;
    Node* page = _container->child(_currentPage);
    // The card's first child is its lock overlay, and its active flag is the lock state. The order
    // of a card's children therefore matters here.
    Node* lockOverlay = page->childCount() > 0 ? page->child(0) : nullptr;
    isLock = lockOverlay && lockOverlay->activeSelf();
    SharedState::current().lvlselect = _currentPage;
    if (LvlText) LvlText->text = std::to_string(_currentPage + 1);
    // The level the pager rests on has its pictures decoded (into their textures) while the
    // player looks at its card, so the tap on start only has to draw them.
    if (!_lerp && !_dragging && !isLock && _currentPage != _prefetchedPage) {
        _prefetchedPage = _currentPage;
        LevelPictures::prefetch(_currentPage);
    }
}

// Only the cards in view and one on each side stay active: the frame's updates and the walk
// that lists what to draw then visit a handful of cards whatever the size of the pack. The
// cards in view show their thumbnails in this frame, even those a fast glide only passes.
void ScrollSnapRect::showCardsInView() {
    if (!_container || _pagePositions.empty()) return;
    int count = std::min(static_cast<int>(_pagePositions.size()), _container->childCount());
    Vec2 view = _scrollRectRect->rectSize();
    Vec2 card = _container->child(0)->rectSize();
    float pageSize = _horizontal ? view.x : view.y;
    if (pageSize <= 0 || count == 0) return;
    // The page whose card sits at the view's centre, as a fraction (page i rests at
    // _pagePositions[i]), and how many pages away a card still shows an edge.
    Vec2 at = _container->anchoredPosition();
    float centre = _horizontal ? (_pagePositions[0].x - at.x) / pageSize : (at.y - _pagePositions[0].y) / pageSize;
    // A card shows while its centre is less than half the view plus half the card away. With a
    // view of 1000 and cards of 800, reach is 0.9 pages.
    float reach = ((_horizontal ? view.x + card.x : view.y + card.y) / 2) / pageSize;
    // The bounds leave out a card that just touches the edge. With a reach of 0.9, resting on page
    // 1 gives floor(0.1) + 1 = 1 and ceil(1.9) - 1 = 1, so one card shows; halfway, at 1.5, cards
    // 1 and 2 show.
    int firstShown = std::max(0, static_cast<int>(std::floor(centre - reach)) + 1);
    int lastShown = std::min(count - 1, static_cast<int>(std::ceil(centre + reach)) - 1);
    int first = std::max(0, firstShown - 1), last = std::min(count - 1, lastShown + 1);
    // The first pass sets every card, since their state is not known yet. Later passes touch just
    // the difference between the two ranges: going from 0..2 to 1..3 switches card 0 off and card
    // 3 on.
    if (_activeFirst < 0) {
        for (int i = 0; i < count; ++i) _container->child(i)->setActive(i >= first && i <= last);
    } else {
        for (int i = _activeFirst; i <= _activeLast && i < count; ++i)
            if (i < first || i > last) _container->child(i)->setActive(false);
        for (int i = first; i <= last; ++i)
            if (i < _activeFirst || i > _activeLast) _container->child(i)->setActive(true);
    }
    _activeFirst = first;
    _activeLast = last;
    for (int i = firstShown; i <= lastShown; ++i)
        if (auto* script = _container->child(i)->getComponent<LevelLockUnlockScript>()) script->SetOriginalImg();
    // The neighbours' thumbnails decode in the background, so a page turn finds them ready.
    for (int i : {firstShown - 1, lastShown + 1})
        if (i >= 0 && i < count) Resources::instance().requestSprite(LevelLockUnlockScript::thumbnailName(i));
}

// Wraps at TotalLvlCount: with 310 levels, page 309 leads back to page 0. IsLastFirst makes
// update() use the faster rate for that long way, until the glide lands.
void ScrollSnapRect::NextScreen() {
    if (_pagePositions.empty()) return;
    playClick();
    if (_currentPage + 1 != SharedState::current().TotalLvlCount) {
        LerpToPage(_currentPage + 1);
    } else {
        _currentPage = 0;
        IsLastFirst = true;
        LerpToPage(0);
    }
}

void ScrollSnapRect::PreviousScreen() {
    if (_pagePositions.empty()) return;
    playClick();
    if (_currentPage != 0) {
        LerpToPage(_currentPage - 1);
    } else {
        IsLastFirst = true;
        _currentPage = SharedState::current().TotalLvlCount - 1;
        LerpToPage(SharedState::current().TotalLvlCount - 1);
    }
}

// Compares squared distances, which order the same as real ones. With pages at 1000, 0 and -1000
// and the container at -400, page 1 wins with 160000 against 360000 for page 2. Without pages the
// current page is returned.
int ScrollSnapRect::GetNearestPage() const {
    if (!_container) return _currentPage;
    Vec2 at = _container->anchoredPosition();
    int nearest = _currentPage;
    float best = INFINITY;
    for (size_t i = 0; i < _pagePositions.size(); ++i) {
        float distance = (at - _pagePositions[i]).sqrMagnitude();
        // Strictly nearer only: of two pages equally near, the lower index stays.
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

// Stops a running glide so it does not pull against the finger, and clears _dragging so that the
// first onDrag() records a fresh start time and position.
void ScrollSnapRect::onBeginDrag(const PointerEvent&) {
    _dragging = false;
    _lerp = false;
}

void ScrollSnapRect::onDrag(const PointerEvent&) {
    if (_dragging || !_container) return;
    // The scroll area moves the content after this listener, so this is where the move began.
    _dragging = true;
    _timeStamp = Time::realtimeSinceStartup();
    _startPosition = _container->anchoredPosition();
}

// Fast means short in time and between the two distance limits, both exclusive. With the default
// settings and pages of 1000 units, 150 units in 0.2 s turn a page, while exactly 100 units do
// not.
bool ScrollSnapRect::isFastSwipe(float distance) const {
    double elapsed = Time::realtimeSinceStartup() - _timeStamp;
    float travel = std::fabs(distance);
    return elapsed + swipeTimeTolerance < fastSwipeThresholdTime &&
           travel > static_cast<float>(fastSwipeThresholdDistance) &&
           travel < static_cast<float>(_fastSwipeThresholdMaxLimit);
}

void ScrollSnapRect::onEndDrag(const PointerEvent&) {
    if (!_container) return;
    Vec2 at = _container->anchoredPosition();
    // Positive means towards higher pages on both axes: the content moves left for the next
    // horizontal page and up for the next vertical one.
    float distance = _horizontal ? _startPosition.x - at.x : at.y - _startPosition.y;
    if (_dragging && isFastSwipe(distance)) {
        if (distance > 0)
            NextScreen();
        else
            PreviousScreen();
    } else {
        LerpToPage(GetNearestPage());
    }
    _dragging = false;
}

void ScrollSnapRect::StartBtnClick() {
    // A pager without pages has no level to start.
    if (_pagePositions.empty()) return;
    playClick();
    if (!isLock) {
        SharedState::current().lvlselect = _currentPage;
        // A tap during a glide can come before update() has asked for this level's pictures, as it
        // waits for the pager to rest, so they are requested here too.
        LevelPictures::prefetch(SharedState::current().lvlselect);
        startCoroutine(waitLoadScene(), "waitLoadScene");
        return;
    }
    Node* managerNode = Engine::instance().find("LvlSceneManager");
    auto* manager = managerNode ? managerNode->getComponent<LevelSelectionManager>() : nullptr;
    if (!manager) {
        Log::error(
            "StartBtnClick: no LevelSelectionManager on a node named LvlSceneManager; the locked-level notice cannot "
            "show");
        return;
    }
    // The text is rebuilt when the selected level's index has reached the saved level count;
    // otherwise the panel opens with the text it already has.
    if (SharedState::current().lvlselect >= PlayerPrefs::getInt(SavedKeys::LvlCount) && manager->NotEnoughText)
        manager->NotEnoughText->text =
            NotEnoughStarsMessage::build(SharedState::current().lvlselect, SharedState::current().lvlselect);
    if (manager->NotEnoughCan) manager->NotEnoughCan->setActive(true);
}

Task ScrollSnapRect::waitLoadScene() {
    co_await waitSeconds(0);
    Engine::instance().loadScene(SceneIndex::GamePlay);
}

// Icons need both sprites named and exactly one icon per page; otherwise the selection display is
// turned off.
void ScrollSnapRect::InitPageSelection() {
    _showPageSelection = isSet(unselectedPage) && isSet(selectedPage);
    if (!_showPageSelection) return;
    if (pageSelectionIcons && pageSelectionIcons->childCount() == _pageCount) {
        _previousPageSelectionIndex = -1;
        _pageSelectionImages.clear();
        for (int i = 0; i < pageSelectionIcons->childCount(); ++i) {
            Image* image = pageSelectionIcons->child(i)->getComponent<Image>();
            // An icon without an Image is stored as null to keep index i matched to page i;
            // SetPageSelection() skips such entries.
            _pageSelectionImages.push_back(image);
            if (!image)
                Log::warning("Page selection icon at position " + std::to_string(i) + " is missing Image component");
        }
        return;
    }
    Log::warning("Different count of pages and selection icons - will not show page selection");
    _showPageSelection = false;
}

// Swaps just the two icons that change. The previous index starts at -1, for which the lookup
// gives null, so the first call has no old icon to reset.
void ScrollSnapRect::SetPageSelection(int aPageIndex) {
    if (_previousPageSelectionIndex == aPageIndex) return;
    auto icon = [this](int i) -> Image* {
        if (i < 0 || i >= static_cast<int>(_pageSelectionImages.size())) return nullptr;
        return _pageSelectionImages[static_cast<size_t>(i)];
    };
    if (Image* previous = icon(_previousPageSelectionIndex)) {
        previous->sprite = unselectedPage;
        previous->setNativeSize();
    }
    if (Image* next = icon(aPageIndex)) {
        next->sprite = selectedPage;
        next->setNativeSize();
    }
    _previousPageSelectionIndex = aPageIndex;
}

}  // namespace dw
