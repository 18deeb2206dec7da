/*
 * Runs one fuzzed table through a DataTableManager that lives for the whole process. FuzzTable
 * takes off the selecting byte and passes the rest to ParseAs, which calls the binary or the text
 * parser and hands the verdict to CheckTable. CheckTable compares that verdict with what the
 * manager holds, then destroys a loaded table, so the next input starts without one.
 */
#pragma once
// Hands a fuzzed table to DataTableManager as one of the game's row types, chosen by the input's
// first byte, and checks the promises of a table that loaded.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/content_root.h"
#include "framework/data_table_manager.h"
#include "fuzz_support.h"
#include "game/data/dr_entity.h"
#include "game/data/dr_gun.h"
#include "game/data/dr_level_config.h"
#include "game/data/dr_level_rade.h"
#include "game/data/dr_monster.h"
#include "game/data/dr_music.h"
#include "game/data/dr_player.h"
#include "game/data/dr_scene.h"
#include "game/data/dr_sound.h"
#include "game/data/dr_ui_form.h"
#include "game/data/dr_ui_sound.h"

namespace fuzz {

template <typename T>
void CheckTable(framework::DataTableManager& tables, bool loaded) {
    const framework::DataTable<T>* table = tables.GetDataTable<T>();
    if (!loaded) {
        // Relies on the destroy below: a table kept from an earlier input would look like one left
        // by this failed load.
        if (table)
            Broken("a failed load left a table");
        return;
    }
    if (!table)
        Broken("a table that loaded is missing");
    for (const T* row : table->GetAllDataRows()) {
        // Compares addresses, not contents, so two rows sharing an id also fail here: the lookup
        // can return only one of them.
        if (table->GetDataRow(row->Id()) != row)
            Broken("a row not found by its id");
    }
    tables.DestroyDataTable<T>();
}

template <typename T>
void ParseAs(framework::DataTableManager& tables, std::span<const std::uint8_t> input, bool binary) {
    bool loaded = false;
    if (binary) {
        loaded = tables.ParseDataTableBinary<T>("Fuzz", input, "Fuzz.bytes");
    } else {
        std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
        loaded = tables.ParseDataTable<T>("Fuzz", text, "Fuzz.txt");
    }
    CheckTable<T>(tables, loaded);
}

inline void FuzzTable(const std::uint8_t* data, std::size_t size, bool binary) {
    // The comma runs QuietLogs before the folder is made, once per process.
    static const engine::ContentRoot content((QuietLogs(), ScratchDir("tables")));
    static framework::DataTableManager tables(content);
    // Without this, size - 1 would wrap round to a huge length.
    if (size == 0)
        return;
    std::span<const std::uint8_t> input(data + 1, size - 1);
    using namespace ZorSpace;
    // Remainders 0 to 9 have their own case and 10 falls to default: byte 25 gives 3, DRLevelRade.
    // A new row type needs a larger modulus as well as a case.
    switch (data[0] % 11) {
        case 0:
            return ParseAs<DREntity>(tables, input, binary);
        case 1:
            return ParseAs<DRGun>(tables, input, binary);
        case 2:
            return ParseAs<DRLevelConfig>(tables, input, binary);
        case 3:
            return ParseAs<DRLevelRade>(tables, input, binary);
        case 4:
            return ParseAs<DRMonster>(tables, input, binary);
        case 5:
            return ParseAs<DRMusic>(tables, input, binary);
        case 6:
            return ParseAs<DRPlayer>(tables, input, binary);
        case 7:
            return ParseAs<DRScene>(tables, input, binary);
        case 8:
            return ParseAs<DRSound>(tables, input, binary);
        case 9:
            return ParseAs<DRUIForm>(tables, input, binary);
        default:
            return ParseAs<DRUISound>(tables, input, binary);
    }
}

}  // namespace fuzz
