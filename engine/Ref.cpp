#include "engine/Ref.h"

namespace mf {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<std::uint32_t>& ObjectRegistry::FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

std::uint32_t ObjectRegistry::Acquire(Object* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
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
    auto& s = Slots()[slot];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    FreeSlots().push_back(slot);
}

}  // namespace mf
