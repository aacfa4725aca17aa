/*
 * Registers sprites under one-based ids, so id 1 is entries_[0] and 0 is free to mean none, and
 * runs a sprite's generator once, when its pixels are first asked for.
 */
#include "engine/Sprites.h"

namespace mf {

SpriteId SpriteRegistry::Add(const std::string& name, Generator generator) {
    // A name already known keeps its first generator; the new one is dropped.
    if (SpriteId existing = Find(name)) return existing;
    entries_.push_back({name, std::move(generator), {}, false});
    auto id = static_cast<SpriteId>(entries_.size());
    byName_.emplace(name, id);
    return id;
}

SpriteId SpriteRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? 0 : it->second;
}

const std::string& SpriteRegistry::Name(SpriteId id) const {
    static const std::string none;
    if (id <= 0 || id > Count()) return none;
    return entries_[static_cast<std::size_t>(id - 1)].name;
}

const SpritePixels* SpriteRegistry::Pixels(SpriteId id) {
    if (id <= 0 || id > Count()) return nullptr;
    Entry& e = entries_[static_cast<std::size_t>(id - 1)];
    if (!e.generated) {
        if (e.generator) e.pixels = e.generator();
        e.generated = true;
    }
    // Points into entries_, so it holds only until an Add makes the vector grow.
    return &e.pixels;
}

}  // namespace mf
