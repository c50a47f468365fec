// The network module's one export, which NetModule looks up by name.
#include <type_traits>

#include "platform/net/CurlWebClient.hpp"
#include "platform/net/NetModule.hpp"

extern "C" dw::WebClient* dw_make_web_client() { return new dw::CurlWebClient(); }

static_assert(std::is_same_v<decltype(&dw_make_web_client), dw::NetModule::Entry>,
              "the entry has the type the program calls it with");
