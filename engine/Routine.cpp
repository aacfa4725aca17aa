#include "engine/Routine.h"

#include "engine/Scene.h"

#include <array>
#include <new>

namespace mf {

namespace {

// Recycled coroutine frames by size class (64-byte steps up to 4 KiB); bigger frames go to the heap
// as usual. The game runs its routines on one thread. Under AddressSanitizer every frame goes to
// the heap, so a frame used after its end is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kPooledClasses = 64;

struct FreeFrame {
    FreeFrame* next;
};
std::array<FreeFrame*, kPooledClasses> g_freeFrames{};

std::size_t FrameClass(std::size_t size) {
    return (size + kFrameStep - 1) / kFrameStep - 1;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t c = FrameClass(size);
    if (!kPoolFrames || c >= kPooledClasses) return ::operator new(size);
    if (FreeFrame* f = g_freeFrames[c]) {
        g_freeFrames[c] = f->next;
        return f;
    }
    return ::operator new((c + 1) * kFrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    std::size_t c = FrameClass(size);
    if (!kPoolFrames || c >= kPooledClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = g_freeFrames[c];
    g_freeFrames[c] = f;
}

void Routine::await_suspend(Handle parent) {
    Scene* scene = parent.promise().scene;
    Handle child = Release();
    if (!scene || !child) {
        parent.promise().wait = WaitKind::NextFrame;
        parent.promise().readyFrame = scene ? scene->time().frameCount + 1 : 0;
        if (child) child.destroy();
        return;
    }
    scene->StartChildRoutine(parent, child);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::GameTime;
    p.until = p.scene->time().time + seconds;
    p.readyFrame = p.scene->time().frameCount + 1;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::RealTime;
    p.until = p.scene->time().unscaledTime + seconds;
    p.readyFrame = p.scene->time().frameCount + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.readyFrame = p.scene->time().frameCount + 1;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = WaitKind::Until;
    p.predicate = std::move(predicate);
    p.readyFrame = p.scene->time().frameCount + 1;
}

}  // namespace mf
