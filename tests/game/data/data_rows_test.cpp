/*
 * Checks that the DR row classes read the same values from a tab-separated text line and from a
 * binary record. ParseText and ParseBinary run a row's two parsing overloads, Describe turns the
 * result into one string, and Case binds these together for a row type so that a single table can
 * drive different types. The later tests cover quote stripping, rejected input that must leave a
 * row unchanged, the 7-bit integer coding, record lengths, and the accessors that reach numbered
 * columns by key or by position. Rows are built inside each test, so the tests share no state.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/binary_writer.h"
#include "framework/error.h"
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

namespace ZorSpace {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What a call throws, or "no error".
std::string ErrorOf(const std::function<void()>& f) {
    // Catches framework::Error alone; another kind of exception leaves this function and fails the
    // running test. A call that returns normally yields "no error", so a missing throw shows up as
    // a plain string difference in the caller's comparison.
    try {
        f();
    } catch (const framework::Error& e) {
        return e.what();
    }
    return "no error";
}

// The explicit string_view picks the text overload. EXPECT_TRUE does not stop a test, so after a
// false return the row is still handed back and the caller's comparisons run too; a throw passes
// straight through to the test.
template <typename Row>
Row ParseText(const std::string& line) {
    Row row;
    EXPECT_TRUE(row.ParseDataRow(std::string_view(line), nullptr)) << line;
    return row;
}

template <typename Row>
Row ParseBinary(const Bytes& record) {
    // Padding around the record checks that only [start, start + length) is read.
    Bytes buffer{0xEE, 0xEE};
    buffer.insert(buffer.end(), record.begin(), record.end());
    buffer.push_back(0xEE);
    Row row;
    // The start offset 2 is the number of padding bytes put in front, and the length is that of
    // the record alone. A record of 9 bytes gives a 12-byte buffer, read from index 2 up to but
    // not including 11.
    EXPECT_TRUE(row.ParseDataRow(std::span<const std::uint8_t>(buffer), 2, record.size(), nullptr));
    return row;
}

// Every column of a row, so a text parse and a binary parse can be compared whole.
std::string Describe(const DRGun& r) {
    // Floats are printed by fmt in their shortest form, so 60.5f gives "60.5" and 40.0f gives
    // "40". The expected strings in the tests rely on this.
    return fmt::format("{} {} {} {}", r.Id(), r.MoveSpeed(), r.FireCd(), r.Damage());
}
std::string Describe(const DRLevelConfig& r) {
    return fmt::format("{} {} {} {} | {} {} {} {} {} {}", r.Id(), r.BuildHP1(), r.BuildHP2(), r.MoveSpeed(),
                       r.MonsterID1(), r.MonsterID2(), r.MonsterID3(), r.MonsterID4(), r.MonsterID5(),
                       r.MonsterID6());
}
std::string Describe(const DRLevelRade& r) {
    return fmt::format("{} | {} {} {} {} {}", r.Id(), r.RadeId1(), r.RadeId2(), r.RadeId3(), r.RadeId4(),
                       r.RadeId5());
}
std::string Describe(const DRMonster& r) {
    return fmt::format("{} {} {} {} {} | {} {} {} | {} | {} {} {} {}", r.Id(), r.EntityUID(), r.BallUID(),
                       r.Damage(), r.Hp(), r.Armor1(), r.Armor2(), r.Armor3(), r.DelayZ(), r.PursuitTime1(),
                       r.PursuitTime2(), r.PursuitTime3(), r.AttrackCoolTime());
}
std::string Describe(const DRPlayer& r) {
    return fmt::format("{} {}", r.Id(), r.Speed());
}
std::string Describe(const DREntity& r) {
    return fmt::format("{} {}", r.Id(), r.AssetName());
}
std::string Describe(const DRUIForm& r) {
    // Bools print as lower-case true and false whatever the spelling in the text line, so "TRUE"
    // in the table is expected back as "true".
    return fmt::format("{} {} {} {} {}", r.Id(), r.AssetName(), r.UIGroupName(), r.AllowMultiInstance(),
                       r.PauseCoveredUIForm());
}
std::string Describe(const DRScene& r) {
    return fmt::format("{} {} {}", r.Id(), r.AssetName(), r.BackgroundMusicId());
}
std::string Describe(const DRMusic& r) {
    return fmt::format("{} {}", r.Id(), r.AssetName());
}
std::string Describe(const DRSound& r) {
    return fmt::format("{} {} {} {} {} {} {}", r.Id(), r.AssetName(), r.Priority(), r.Loop(), r.Volume(),
                       r.SpatialBlend(), r.MaxDistance());
}
std::string Describe(const DRUISound& r) {
    return fmt::format("{} {} {} {}", r.Id(), r.AssetName(), r.Priority(), r.Volume());
}

// One table entry, with the row type hidden behind std::function so that entries for different row
// classes fit in one vector. The line and the record must describe the same values, since both are
// compared with the one expected string.
struct RowCase {
    const char* what;
    std::string line;
    // Writes the columns in the order the row reads them, leaving out the note columns, which
    // appear in the text form only.
    std::function<void(framework::BinaryWriter&)> record;
    std::string expected;
    std::function<std::string(const std::string&)> text;
    std::function<std::string(const Bytes&)> binary;
};

// Row cannot be deduced from the arguments, so each call names it; the two lambdas capture nothing
// and carry the type in their bodies. Describe is looked up from here, so an overload for a new
// row type has to be declared above this template.
template <typename Row>
RowCase Case(const char* what, std::string line, std::function<void(framework::BinaryWriter&)> record,
             std::string expected) {
    return RowCase{what,
                   std::move(line),
                   std::move(record),
                   std::move(expected),
                   [](const std::string& l) { return Describe(ParseText<Row>(l)); },
                   [](const Bytes& b) { return Describe(ParseBinary<Row>(b)); }};
}

// Column 0 and column 2 hold notes that are not numbers: they must never be read.
TEST(DataRows, EachRowTypeParsesItsColumnsFromTextAndTheSameValuesFromItsBinaryRecord) {
    using W = framework::BinaryWriter;
    // Text columns are counted from 0 with a tab between them. In the gun line "x" is column 0,
    // 40002 is column 1, the note "Gun two" is column 2, and 60.5, 10 and 12 are columns 3 to 5.
    const std::vector<RowCase> cases = {
        Case<DRGun>(
            "gun", "x\t40002\tGun two\t60.5\t10\t12",
            [](W& w) {
                // The comma operator runs the writes from left to right, so the bytes land in
                // column order with the id first.
                w.Write7BitEncodedInt32(40002), w.WriteFloat(60.5f), w.Write7BitEncodedInt32(10),
                    w.Write7BitEncodedInt32(12);
            },
            "40002 60.5 10 12"),
        Case<DRLevelConfig>(
            "level", "note\t2\tLevel two\t3\t5\t0.75\t11\t12\t13\t14\t15\t16",
            [](W& w) {
                for (int v : {2, 3, 5})
                    w.Write7BitEncodedInt32(v);
                // The float sits between two runs of integers, so the writes are split in three to
                // keep the column order.
                w.WriteFloat(0.75f);
                for (int v : {11, 12, 13, 14, 15, 16})
                    w.Write7BitEncodedInt32(v);
            },
            "2 3 5 0.75 | 11 12 13 14 15 16"),
        Case<DRLevelRade>(
            "rade", "\t3\t-\t71001\t0\t71003\t0\t71002",
            [](W& w) {
                // Zeros are ordinary values that hold their place: the second and fourth ids stay
                // 0 instead of being dropped and closing the gap.
                for (int v : {3, 71001, 0, 71003, 0, 71002})
                    w.Write7BitEncodedInt32(v);
            },
            "3 | 71001 0 71003 0 71002"),
        Case<DRMonster>(
            "monster", "\t1\tBoss\t10001\t7\t10\t800\t2\t4\t-1\t0.5\t3\t1.5\t0.8\t2",
            [](W& w) {
                // The -1 is Armor3, so this record also covers a negative number in the 7-bit
                // coding.
                for (int v : {1, 10001, 7, 10, 800, 2, 4, -1})
                    w.Write7BitEncodedInt32(v);
                // DelayZ, the three pursuit times and AttrackCoolTime. The text line gives some of
                // them without a decimal point, such as 3 and 2, and they must still read as
                // floats.
                for (float v : {0.5f, 3.0f, 1.5f, 0.8f, 2.0f})
                    w.WriteFloat(v);
            },
            "1 10001 7 10 800 | 2 4 -1 | 0.5 | 3 1.5 0.8 2"),
        Case<DRPlayer>(
            "player", "\t5\tp\t2.5", [](W& w) { w.Write7BitEncodedInt32(5), w.WriteFloat(2.5f); }, "5 2.5"),
        Case<DREntity>(
            "entity", "\t60001\tHelicopter\tAssets/GameMain/Prefabs/Weapons/Plane.json",
            [](W& w) {
                w.Write7BitEncodedInt32(60001), w.WriteString("Assets/GameMain/Prefabs/Weapons/Plane.json");
            },
            "60001 Assets/GameMain/Prefabs/Weapons/Plane.json"),
        Case<DRUIForm>(
            "form", "\t100\tHome\tAssets/GameMain/UI/HomeForm.json\tDefault\tfalse\tTRUE",
            [](W& w) {
                w.Write7BitEncodedInt32(100), w.WriteString("Assets/GameMain/UI/HomeForm.json"),
                    w.WriteString("Default");
                w.WriteBool(false), w.WriteBool(true);
            },
            "100 Assets/GameMain/UI/HomeForm.json Default false true"),
        Case<DRScene>(
            "scene", "\t1\tLevel 1\tAssets/GameMain/Scenes/Level1.json\t1003",
            [](W& w) {
                w.Write7BitEncodedInt32(1), w.WriteString("Assets/GameMain/Scenes/Level1.json"),
                    w.Write7BitEncodedInt32(1003);
            },
            "1 Assets/GameMain/Scenes/Level1.json 1003"),
        Case<DRMusic>(
            "music", "\t1003\t\tAssets/GameMain/Music/Helicopter.wav",
            [](W& w) {
                w.Write7BitEncodedInt32(1003), w.WriteString("Assets/GameMain/Music/Helicopter.wav");
            },
            "1003 Assets/GameMain/Music/Helicopter.wav"),
        Case<DRSound>(
            "sound", "\t1002\tGun fire\tGunFire.wav\t3\tTrue\t0.8\t0.25\t100",
            [](W& w) {
                w.Write7BitEncodedInt32(1002), w.WriteString("GunFire.wav"), w.Write7BitEncodedInt32(3),
                    w.WriteBool(true);
                for (float v : {0.8f, 0.25f, 100.0f})
                    w.WriteFloat(v);
            },
            "1002 GunFire.wav 3 true 0.8 0.25 100"),
        Case<DRUISound>(
            "ui sound", "\t7\tClick\tClick.wav\t1\t0.5",
            [](W& w) {
                w.Write7BitEncodedInt32(7), w.WriteString("Click.wav"), w.Write7BitEncodedInt32(1),
                    w.WriteFloat(0.5f);
            },
            "7 Click.wav 1 0.5"),
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text(c.line), c.expected);
        // Each case gets a new writer; a shared one would put the bytes of the earlier records in
        // front of this one.
        framework::BinaryWriter w;
        c.record(w);
        EXPECT_EQ(c.binary(w.Bytes()), c.expected);
    }
}

// Double quotes are trimmed from both ends of a column, whether one or two, paired or not: ""True
// reads as true, and ""Assets/Home form.json"" loses two on each side. Blanks are kept, so " Main
// " comes back with both of its spaces.
TEST(DataRows, QuotesAroundColumnsAreStrippedAndNothingElseIs) {
    DRUIForm form = ParseText<DRUIForm>(
        "\"\"\t\"100\"\t\"\"\t\"\"Assets/Home form.json\"\"\t\" Main \"\t\"False\"\t\"\"True");
    EXPECT_EQ(form.Id(), 100);
    EXPECT_EQ(form.AssetName(), "Assets/Home form.json");
    EXPECT_EQ(form.UIGroupName(), " Main ");
    EXPECT_FALSE(form.AllowMultiInstance());
    EXPECT_TRUE(form.PauseCoveredUIForm());

    // Quotes within the unread note neither split it nor shift the columns behind it, so 40.5 is
    // still found in column 3.
    DRGun gun = ParseText<DRGun>("\t\"40001\"\t\"a \"\"quoted\"\" note\"\t\"40.5\"\t\"5\"\t\"8\"");
    EXPECT_EQ(Describe(gun), "40001 40.5 5 8");
}

// A row may take over its new values only after the whole line has been read. Had it assigned
// column by column, the line with 5.5 would already have replaced the id 40001 with 1 by the time
// it threw.
TEST(DataRows, ABadReadColumnThrowsAndLeavesTheRowAsItWas) {
    // Apart from the last two, the lines have all six columns with a single one at fault, so the
    // throw comes from that column.
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"a column of quotes only, read as a number", "\t1\tn\t\"\"\t5\t8"},
        {"an int column holding a float", "\t1\tn\t40\t5.5\t8"},
        {"a float column holding text", "\t1\tn\tfast\t5\t8"},
        {"an empty id", "\t\tn\t40\t5\t8"},
        {"too few columns", "\t1\tn\t40\t5"},
        {"no tabs at all", "40001"},
    };
    // The same loaded row goes through the whole loop, so a change left behind by one bad line
    // would also show in the checks after it.
    DRGun gun = ParseText<DRGun>("\t40001\tn\t40\t5\t8");
    for (const auto& [what, line] : bad) {
        SCOPED_TRACE(what);
        EXPECT_THROW(gun.ParseDataRow(std::string_view(line), nullptr), framework::Error);
        EXPECT_EQ(Describe(gun), "40001 40 5 8");
    }
    // The other columns of this line are valid, which leaves "yes" in the Loop column as the
    // fault: it is not taken as a bool.
    DRSound sound;
    EXPECT_THROW(sound.ParseDataRow(std::string_view("\t1\tn\ta.wav\t0\tyes\t1\t0\t10"), nullptr),
                 framework::Error);
}

// Each byte carries seven bits, lowest group first, and a set high bit says that another byte
// follows. For example 0xAC 0x02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
TEST(DataRows, SevenBitIntegersDecodeUpToFiveBytesAndRefuseASixth) {
    struct Id {
        Bytes bytes;
        int id;
    };
    // In the last two entries four full bytes fill bits 0 to 27 and the fifth supplies the top
    // four. 0x07 leaves the sign bit clear and gives 2147483647, while 0x0F sets it and gives -1.
    for (const Id& c :
         {Id{{0x00}, 0}, Id{{0x7F}, 127}, Id{{0xAC, 0x02}, 300},
          Id{{0xFF, 0xFF, 0xFF, 0xFF, 0x07}, 2147483647}, Id{{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, -1}}) {
        Bytes record = c.bytes;
        record.push_back(0x00);  // AssetName "" after the id
        EXPECT_EQ(ParseBinary<DRMusic>(record).Id(), c.id);
    }
    // The fifth byte still has its high bit set and so asks for a sixth, more than 32 bits can
    // need. The decoder must stop there with its own message.
    const Bytes sixth = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00};
    DRMusic music;
    EXPECT_EQ(
        ErrorOf([&] { music.ParseDataRow(std::span<const std::uint8_t>(sixth), 0, sixth.size(), nullptr); }),
        "7 bit encoded int is invalid.");
}

TEST(DataRows, ABinaryRecordThatEndsEarlyOrHasBytesLeftOverFails) {
    framework::BinaryWriter full;
    full.Write7BitEncodedInt32(40002), full.WriteFloat(60.0f), full.Write7BitEncodedInt32(10),
        full.Write7BitEncodedInt32(12);
    // Nine bytes: 40002 takes three (0xC2 0xB8 0x02), the float four, and 10 and 12 one each. A
    // length of 4 therefore ends after the first byte of the float, and a length of 8 ends before
    // the 12.
    const Bytes& bytes = full.Bytes();
    DRGun gun;
    // Cut inside the float, and cut before the last column.
    for (std::size_t length : {std::size_t{4}, bytes.size() - 1}) {
        EXPECT_THROW(gun.ParseDataRow(std::span<const std::uint8_t>(bytes), 0, length, nullptr),
                     framework::Error);
    }
    // A record must be used up exactly. The gun's four columns end after nine bytes, and the tenth
    // makes the parse fail although the values before it can be read.
    Bytes longer = bytes;
    longer.push_back(0x05);
    EXPECT_THROW(gun.ParseDataRow(std::span<const std::uint8_t>(longer), 0, longer.size(), nullptr),
                 framework::Error);
    // A string whose byte count runs past the record.
    const Bytes entity = {0x01, 0x09, 'a', 'b'};
    // The bytes say id 1, then a string length of 9 with just two bytes behind it.
    DREntity row;
    EXPECT_THROW(row.ParseDataRow(std::span<const std::uint8_t>(entity), 0, entity.size(), nullptr),
                 framework::Error);
    // The gun went through three failed parses and still has the id it was constructed with.
    EXPECT_EQ(gun.Id(), 0);
}

// The same number means different columns to the two kinds of accessor. GetBuildHP(1) is the first
// value, 3, while GetBuildHPAt(1) is the second, 5. Keys run from 1 to the count, positions from 0
// to the count minus one.
TEST(DataRows, GroupedAccessorsAnswerByKeyFromOneAndByPositionFromZero) {
    const DRLevelConfig level = ParseText<DRLevelConfig>("\t1\t\t3\t5\t0.5\t11\t12\t13\t14\t15\t16");
    EXPECT_EQ(level.BuildHPCount(), 2);
    EXPECT_EQ(level.GetBuildHP(1), 3);
    EXPECT_EQ(level.GetBuildHPAt(1), 5);
    EXPECT_EQ(level.MonsterIDCount(), 6);
    EXPECT_EQ(level.GetMonsterID(1), 11);
    EXPECT_EQ(level.GetMonsterID(6), 16);
    EXPECT_EQ(level.GetMonsterIDAt(0), 11);
    EXPECT_EQ(level.GetMonsterIDAt(5), level.MonsterID6());

    const DRLevelRade rade = ParseText<DRLevelRade>("\t1\t\t71001\t0\t0\t0\t71003");
    EXPECT_EQ(rade.RadeIdCount(), 5);
    EXPECT_EQ(rade.GetRadeIdAt(0), 71001);
    // Zero ids are counted and keep their place, so key 5 reaches 71003 behind three zeros.
    EXPECT_EQ(rade.GetRadeId(5), 71003);

    const DRMonster monster = ParseText<DRMonster>("\t1\t\t10001\t0\t10\t800\t2\t4\t6\t0\t3\t1.5\t0.8\t2");
    EXPECT_EQ(monster.ArmorCount(), 3);
    EXPECT_EQ(monster.GetArmor(2), 4);
    EXPECT_EQ(monster.GetArmorAt(2), 6);
    EXPECT_EQ(monster.PursuitTimeCount(), 3);
    EXPECT_FLOAT_EQ(monster.GetPursuitTime(2), 1.5f);
    EXPECT_FLOAT_EQ(monster.GetPursuitTimeAt(2), 0.8f);

    // The lists are rebuilt by every parse.
    DRLevelRade again = rade;
    // The copy starts with filled lists. If a parse added to them instead of replacing them,
    // position 0 would still answer 71001.
    again.ParseDataRow(std::string_view("\t2\t\t0\t0\t0\t0\t0"), nullptr);
    for (int i = 0; i < again.RadeIdCount(); ++i)
        EXPECT_EQ(again.GetRadeIdAt(i), 0);
}

TEST(DataRows, GroupedAccessorsFailWithTheirOwnMessages) {
    const DRLevelConfig level = ParseText<DRLevelConfig>("\t1\t\t3\t5\t0.5\t11\t12\t13\t14\t15\t16");
    const DRLevelRade rade = ParseText<DRLevelRade>("\t1\t\t71001\t0\t0\t0\t0");
    const DRMonster monster = ParseText<DRMonster>("\t1\t\t10001\t0\t10\t800\t2\t4\t6\t0\t3\t1.5\t0.8\t2");
    // Keys are tried outside 1 to count and positions outside 0 to count minus one, for example
    // keys 0 and 3 for the two BuildHP values. The lambdas hold references to the rows above,
    // which must outlive this list.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { level.GetBuildHP(0); }, "GetBuildHP with invalid id '0'."},
        {[&] { level.GetBuildHP(3); }, "GetBuildHP with invalid id '3'."},
        {[&] { level.GetBuildHPAt(2); }, "GetBuildHPAt with invalid index '2'."},
        {[&] { level.GetMonsterID(7); }, "GetMonsterID with invalid id '7'."},
        {[&] { level.GetMonsterIDAt(6); }, "GetMonsterIDAt with invalid index '6'."},
        {[&] { level.GetMonsterIDAt(-1); }, "GetMonsterIDAt with invalid index '-1'."},
        {[&] { rade.GetRadeId(0); }, "GetRadeId with invalid id '0'."},
        {[&] { rade.GetRadeIdAt(5); }, "GetRadeIdAt with invalid index '5'."},
        {[&] { monster.GetArmor(-2); }, "GetArmor with invalid id '-2'."},
        {[&] { monster.GetArmorAt(3); }, "GetArmorAt with invalid index '3'."},
        {[&] { monster.GetPursuitTime(4); }, "GetPursuitTime with invalid id '4'."},
        {[&] { monster.GetPursuitTimeAt(-1); }, "GetPursuitTimeAt with invalid index '-1'."},
    };
    for (const auto& [call, message] : cases)
        EXPECT_EQ(ErrorOf(call), message);
}

}  // namespace
}  // namespace ZorSpace
