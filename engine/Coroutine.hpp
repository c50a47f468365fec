#pragma once
// The coroutine machinery under one name, dw::coro. The browser build's standard library
// still keeps it in <experimental/coroutine>; every other build has <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace dw::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace dw::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace dw::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace dw::coro
#else
#error "no coroutine support in this standard library"
#endif
