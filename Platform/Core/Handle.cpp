// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Handle.h"

#include <vector>

namespace Platform {

namespace {
struct Slot {
    Handled* object = nullptr;
    std::uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
    std::vector<std::uint32_t> free;
};
// Never torn down: objects may still go at exit (a template's checked tree
// kept in a cache), after function statics made later are gone.
Table& TheTable()
{
    static Table* table = new Table;
    return *table;
}
}  // namespace

HandleId HandleTable::Acquire(Handled* object)
{
    auto& table = TheTable();
    std::uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    table.slots[index].object = object;
    return {index, table.slots[index].generation};
}

void HandleTable::Release(HandleId id)
{
    auto& table = TheTable();
    if (id.index == 0 || id.index >= table.slots.size()) {
        return;
    }
    Slot& slot = table.slots[id.index];
    if (slot.generation != id.generation) {
        return;
    }
    slot.object = nullptr;
    ++slot.generation;
    table.free.push_back(id.index);
}

Handled* HandleTable::Resolve(HandleId id)
{
    auto& table = TheTable();
    if (id.index == 0 || id.index >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace Platform
