#include "engine/Routine.h"

#include "engine/Scene.h"

namespace mf {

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
