/*
 * Compares the device's screen size with the last one stored on every Update and calls the
 * listener when either side differs. Init should run first, so the starting size does not count as
 * a change.
 */
#include "game/crosspromo/OvixOrientation.h"

#include "engine/Device.h"
#include "engine/Services.h"
#include "game/crosspromo/OvixLogs.h"

namespace mf {
namespace {
const char* Name(OvixOrientation::Orientation o) {
    return o == OvixOrientation::Orientation::Landscape ? "Landscape" : "Portrait";
}
}  // namespace

void OvixOrientation::Init(std::function<void()> listener) {
    onOrientationChange = std::move(listener);
    if (const DeviceInfo* device = services().device) {
        width_ = device->screenWidth;
        height_ = device->screenHeight;
        // A square screen, such as 800 by 800, counts as portrait.
        orientation = width_ > height_ ? Orientation::Landscape : Orientation::Portrait;
    }
}

void OvixOrientation::Update() {
    const DeviceInfo* device = services().device;
    if (!device || (device->screenWidth == width_ && device->screenHeight == height_)) return;
    width_ = device->screenWidth;
    height_ = device->screenHeight;
    Orientation now = width_ > height_ ? Orientation::Landscape : Orientation::Portrait;
    OvixLogs::Log(
        std::string("OvixOrientation : Orientation changed from ") + Name(now) + " to " + Name(orientation),
        OvixLogs::LogLevel::SOME_EVENTS);
    orientation = now;
    // Any size change gets here, even one that keeps the orientation; the new value is stored
    // first, so the listener can read it.
    if (onOrientationChange) onOrientationChange();
}

}  // namespace mf
