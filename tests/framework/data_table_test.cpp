/*
 * Loads tables of TestRow from text, from binary records and from files under a temporary content
 * root, then looks the rows up by id. The manager splits the input into lines or records and hands
 * each to the matching ParseDataRow, which reads its fields through TextColumns or BinaryReader. A
 * load that fails returns false, logs the place and leaves the table loaded earlier for that row
 * type as it was. The last two tests drive the two readers directly, with no manager between.
 */
#include "framework/data_table_manager.h"

#include <gtest/gtest.h>

#include "engine/core/content_root.h"
#include "fixture.h"
#include "framework/binary_reader.h"
#include "framework/binary_writer.h"
#include "framework/error.h"
#include "framework/text_columns.h"

namespace framework {
namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

// Columns: 0 and 2 unread, 1 id, 3 name, 4 speed. The name "reject" makes the parser return
// false; "throw" makes it throw.
class TestRow final : public DataRowBase {
public:
    int Id() const override { return id_; }
    // Reads its three columns before it looks at the name, so a missing or malformed column throws
    // first, and the special names act only on a row that is otherwise well formed.
    bool ParseDataRow(std::string_view text, const UserDataPtr&) override {
        TextColumns c(text);
        id_ = c.Int(1);
        name_ = c.String(3);
        speed_ = c.Float(4);
        if (name_ == "throw")
            throw Error("bad row");
        return name_ != "reject";
    }
    // The fields carry no tags, so they must be read in the order BinaryRecordsGoToTheBinaryParser
    // writes them: id, name, speed.
    bool ParseDataRow(std::span<const std::uint8_t> bytes, std::size_t start, std::size_t length,
                      const UserDataPtr&) override {
        BinaryReader r(bytes, start, length);
        id_ = r.Read7BitEncodedInt32();
        name_ = r.ReadString();
        speed_ = r.ReadFloat();
        return true;
    }
    const std::string& name() const { return name_; }
    float speed() const { return speed_; }

private:
    int id_ = 0;
    std::string name_;
    float speed_ = 0.0f;
};

class DataTableTest : public ::testing::Test {
protected:
    // The manager reads through content, which is rooted at dir, so both must be declared before
    // it.
    DataTableTest() : content(dir.path()), tables(content) {}
    TempDir dir;
    engine::ContentRoot content;
    DataTableManager tables;
    LogCapture log;
};

TEST_F(DataTableTest, LineRulesSkipCommentsAndBlankLinesWithEveryLineEnding) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Every text holds the same two rows, so one set of checks serves them all. In the last one
    // the byte order mark must be dropped before the '#' is looked for, or the header would be
    // parsed as a row.
    const std::vector<Case> cases = {
        {"LF", "#\tId\t#\tName\tSpeed\n\t1\t\tone\t1.5\n\n\t2\t\ttwo\t2\n"},
        {"CR LF", "# header\r\n\t1\t\tone\t1.5\r\n\r\n\t2\t\ttwo\t2\r\n"},
        {"CR", "# header\r\t1\t\tone\t1.5\r\r\t2\t\ttwo\t2"},
        {"mixed, BOM, no last line end", "\xEF\xBB\xBF#\n\t1\t\tone\t1.5\r\n\r\t2\t\ttwo\t2"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tables.ParseDataTable<TestRow>("Test", c.text, "Test.txt")) << c.what << "\n"
                                                                                << log.All();
        const DataTable<TestRow>* t = tables.GetDataTable<TestRow>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Count(), 2) << c.what;
        ASSERT_TRUE(t->HasDataRow(1)) << c.what;
        EXPECT_EQ(t->GetDataRow(1)->name(), "one") << c.what;
        EXPECT_FLOAT_EQ(t->GetDataRow(2)->speed(), 2.0f) << c.what;
        EXPECT_EQ(t->GetDataRow(3), nullptr);
    }
}

TEST_F(DataTableTest, QuotedColumnsAndUnreadColumnsParse) {
    // Quotes come off before conversion, so "12" gives the id 12. Column 2 holds text that would
    // fail as a number, which does no harm because TestRow never reads it.
    ASSERT_TRUE(tables.ParseDataTable<TestRow>("Test", "any text\t\"12\"\tnot a number\t\"Gun\"\t\"0.5\"\n",
                                               "Test.txt"));
    const TestRow* r = tables.GetDataTable<TestRow>()->GetDataRow(12);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name(), "Gun");
    EXPECT_FLOAT_EQ(r->speed(), 0.5f);
}

TEST_F(DataTableTest, ABadRowFailsTheWholeLoadWithFileAndLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
        std::string place;
    };
    const std::vector<Case> cases = {
        {"parser refused", "\t1\t\tone\t1\n#\n\t2\t\treject\t1\n",
         "Can not parse data row string '\t2\t\treject\t1'.", "Bad.txt line 3"},
        {"parser threw", "\t1\t\tthrow\t1\n", "Can not parse data table string with exception 'bad row'.",
         "Bad.txt line 1"},
        {"too few columns", "\t1\t\tone\n",
         "Can not parse data table string with exception 'Column 4 is missing: the row has 4 columns.'.",
         "Bad.txt line 1"},
        {"only quotes as a number", "\t\"\"\t\tone\t1\n", "is not an integer", "Bad.txt line 1"},
        {"repeated id", "\t7\t\tone\t1\n\t7\t\ttwo\t2\n", "the row id '7' is repeated", "Bad.txt line 2"},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        // Loaded again before each case, so row 99 is what a failed load has to leave in place.
        ASSERT_TRUE(tables.ParseDataTable<TestRow>("Test", "\t99\t\tkept\t1\n", "Good.txt"));
        EXPECT_FALSE(tables.ParseDataTable<TestRow>("Test", c.text, "Bad.txt")) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what << "\n" << log.All();
        EXPECT_TRUE(log.Contains(c.place)) << c.what << "\n" << log.All();
        // Nothing of the bad load is kept: the earlier table stays.
        const DataTable<TestRow>* t = tables.GetDataTable<TestRow>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Count(), 1) << c.what;
        EXPECT_TRUE(t->HasDataRow(99)) << c.what;
    }
}

TEST_F(DataTableTest, LoadsTheTableFileUnderTheContentRoot) {
    dir.Write("Assets/GameMain/DataTables/Gun.txt", "#\tId\n\t40001\t\tfirst\t3\n\t40002\t\tsecond\t4\n");
    ASSERT_TRUE(tables.LoadDataTable<TestRow>("Gun"));
    EXPECT_EQ(tables.GetDataTable<TestRow>()->Name(), "Gun");
    EXPECT_EQ(tables.GetDataTable<TestRow>()->GetDataRow(40002)->name(), "second");
    auto rows = tables.GetDataTable<TestRow>()->GetAllDataRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Id(), 40001) << "file order";

    EXPECT_FALSE(tables.LoadDataTable<TestRow>("Missing"));
    EXPECT_TRUE(log.Contains("Can not load data table 'Missing'"));
    // A name that climbs out of the data table folder fails like a missing file, and the Gun table
    // is still there after both failures.
    EXPECT_FALSE(tables.LoadDataTable<TestRow>("../../Outside"));
    EXPECT_TRUE(tables.HasDataTable<TestRow>());
}

TEST_F(DataTableTest, BinaryRecordsGoToTheBinaryParser) {
    BinaryWriter w;
    // The ids cover both ends of the variable length coding: 300 takes two bytes and -1 takes
    // five.
    for (auto [id, name, speed] : {std::tuple{300, "far", 1.25f}, std::tuple{-1, "neg", -2.0f}}) {
        BinaryWriter record;
        record.Write7BitEncodedInt32(id);
        record.WriteString(name);
        record.WriteFloat(speed);
        w.WriteRecord(record);
    }
    std::string bytes(w.Bytes().begin(), w.Bytes().end());
    dir.Write("Assets/GameMain/DataTables/Bin.bytes", bytes);
    ASSERT_TRUE(tables.LoadDataTableBinary<TestRow>("Bin")) << log.All();
    const auto* t = tables.GetDataTable<TestRow>();
    EXPECT_EQ(t->GetDataRow(300)->name(), "far");
    EXPECT_FLOAT_EQ(t->GetDataRow(-1)->speed(), -2.0f);

    // A record whose length runs past the end fails the load with its place.
    std::string cut = bytes.substr(0, bytes.size() - 2);
    // The cut takes two of the four bytes of the last float, so the second record is shorter than
    // its length says. Records are numbered from 1, hence "record 2" in the log.
    std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(cut.data()), cut.size());
    EXPECT_FALSE(tables.ParseDataTableBinary<TestRow>("Bin", span, "Bin.bytes"));
    EXPECT_TRUE(log.Contains("Bin.bytes record 2")) << log.All();
}

TEST(BinaryReader, DecodesSevenBitIntegers) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::int32_t value;
    };
    // Each byte carries seven bits, lowest first, and its high bit says that another follows. For
    // 0xAC 0x02 that is 44 plus 2 times 128, which makes 300. Four full bytes give 28 bits, so the
    // fifth adds the top four: 0x0F sets them all for -1, and 0x07 leaves the sign bit clear for
    // the largest int.
    for (const Case& c : std::vector<Case>{{{0x00}, 0},
                                           {{0x7F}, 127},
                                           {{0xAC, 0x02}, 300},
                                           {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, -1},
                                           {{0xFF, 0xFF, 0xFF, 0xFF, 0x07}, 2147483647}}) {
        BinaryReader r(c.bytes, 0, c.bytes.size());
        EXPECT_EQ(r.Read7BitEncodedInt32(), c.value);
        BinaryWriter w;
        // Writing the value must give back the same bytes, so reader and writer are held to one
        // coding.
        w.Write7BitEncodedInt32(c.value);
        EXPECT_EQ(w.Bytes(), c.bytes);
    }
    // Five bytes are enough for 32 bits, so a fifth byte with its high bit set is already an
    // error.
    std::vector<std::uint8_t> six{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
    BinaryReader r(six, 0, six.size());
    try {
        r.Read7BitEncodedInt32();
        FAIL() << "a sixth continuation byte must be refused";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "7 bit encoded int is invalid.");
    }
    // The high bit promises a second byte that the data does not have. The constructor refuses a
    // length beyond the buffer before anything is read.
    std::vector<std::uint8_t> cut{0x80};
    BinaryReader early(cut, 0, cut.size());
    EXPECT_THROW(early.Read7BitEncodedInt32(), Error);
    EXPECT_THROW(BinaryReader(cut, 0, 2), Error);
}

TEST(TextColumns, SplitsAtTabsAndReadsTypedValues) {
    // Seven tabs make eight columns, and empty ones count. Int accepts blanks around the number,
    // and Bool takes either case.
    TextColumns c("a\t\t\"x\"\t 42 \t-1.5\tTRUE\tfalse\t\"\"");
    EXPECT_EQ(c.Count(), 8);
    EXPECT_EQ(c.Raw(1), "");
    EXPECT_EQ(c.Raw(2), "x");
    EXPECT_EQ(c.Int(3), 42);
    EXPECT_FLOAT_EQ(c.Float(4), -1.5f);
    EXPECT_TRUE(c.Bool(5));
    EXPECT_FALSE(c.Bool(6));
    EXPECT_EQ(c.Raw(7), "");
    // In turn: an empty column, a letter, a fraction, a number read as a bool, and an index one
    // past the last. Below them, 99999999999 does not fit in 32 bits, and "nan" parses as no
    // usable float.
    EXPECT_THROW(c.Int(7), Error);
    EXPECT_THROW(c.Int(2), Error);
    EXPECT_THROW(c.Int(4), Error);
    EXPECT_THROW(c.Bool(3), Error);
    EXPECT_THROW(c.Raw(8), Error);
    EXPECT_THROW(TextColumns("99999999999").Int(0), Error);
    EXPECT_THROW(TextColumns("nan").Float(0), Error);
}

}  // namespace
}  // namespace framework
