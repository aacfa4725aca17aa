/*
 * Gives live objects slots in the handle table, reusing the last freed one first; raising the
 * generation on release cuts off older handles.
 */
#include "engine/Ref.h"

namespace mf {

std::uint32_t ObjectRegistry::Acquire(Object* object) {
    auto& slots = slots_;
    auto& free = freeSlots_;
    if (!free.empty()) {
        std::uint32_t slot = free.back();
        free.pop_back();
        slots[slot].object = object;
        return slot;
    }
    slots.push_back({object, 1});
    return static_cast<std::uint32_t>(slots.size() - 1);
}

void ObjectRegistry::Release(std::uint32_t slot) {
    auto& s = slots_[slot];
    s.object = nullptr;
    ++s.generation;
    // Wraparound skips 0, the generation an empty handle carries.
    if (s.generation == 0) s.generation = 1;
    freeSlots_.push_back(slot);
}

}  // namespace mf
