#pragma once
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace mf {

class Scene;
class Component;

// What a suspended routine waits for before the scene resumes it.
enum class WaitKind { NextFrame, GameTime, RealTime, Until, Child };

// A routine: a C++20 coroutine started by a component with StartCoroutine. It suspends on
// `co_await WaitForSeconds{s}`, `WaitForSecondsRealtime{s}`, `NextFrame{}`, `WaitUntil{pred}` or
// another routine, and dies with its component (and when the component's object is deactivated).
// Write routines as member functions: their arguments are copied into the frame; a lambda's
// captures are not.
class Routine {
  public:
    struct promise_type {
        Scene* scene = nullptr;
        WaitKind wait = WaitKind::NextFrame;
        double until = 0;
        long readyFrame = 0;
        std::function<bool()> predicate;
        unsigned long childId = 0;
        bool done = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        // Frames come from a pool of recycled blocks, so a routine started in play (a rain, a
        // count-up, a panel's timeline) costs no heap allocation once one of its size has run.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Gives up ownership of the coroutine frame (the scene takes it).
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine inside a routine runs it as a child and waits for its end.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

  private:
    Handle handle_;
};

// Waits the given number of seconds of game time (scaled); zero still waits for the next frame.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits the given number of seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the predicate holds, checked once per frame.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Identifies a started routine, for StopCoroutine.
struct RoutineId {
    unsigned long value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace mf
