/*
 * Describes classes through the static calls of ClassMaker and compares the C# text it renders,
 * then the file it writes. InitClassInfo starts a description and drops the one before it; the Add
 * and Insert calls fill it in, and Render or Create turns it into text or a file. Because that
 * description is shared static state, each test has to begin with InitClassInfo or it would see
 * what an earlier test left behind. The tables cover whole classes and the class head, and a
 * fixture with its own folder covers writing.
 */
#include "game/debug/ClassMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One description and the text it must give. describe is a plain function pointer, so the lambdas
// in the table cannot capture anything.
struct RenderRow {
    const char* name;
    void (*describe)();
    std::string expected;
};

// Keeps failure output short: the row's name is printed rather than its bytes.
void PrintTo(const RenderRow& row, std::ostream* out) {
    *out << row.name;
}

const RenderRow RenderRows[] = {
    {"EmptyClassKeepsItsThreeRegions", [] { ClassMaker::InitClassInfo("", "", "Empty", ""); },
     "\n"
     "public class Empty\n"
     "{\n"
     "\t#region Field\n"
     "\t#endregion\n"
     "\t\n"
     "\t\n"
     "\t#region Property\n"
     "\t#endregion\n"
     "\t\n"
     "\t#region Method\n"
     "\t#endregion\n"
     "}\n"},
    {"EveryPartInsideANamespace",
     [] {
         ClassMaker::InitClassInfo("Record.cs", "Game.Data.Records", "Record", "Base");
         ClassMaker::AddUsingNameSpace("System");
         ClassMaker::AddUsingNameSpace("System.Collections.Generic");
         ClassMaker::AddInterfaceName("IRecord");
         ClassMaker::AddField("public int Id;");
         ClassMaker::AddField("private string name;");
         // An attribute is tied to its field by the field's exact text, so this string must match
         // the one given to AddField character for character.
         ClassMaker::InsertFieldAttribute("private string name;", "[SerializeField]");
         ClassMaker::InsertFieldAttribute("private string name;", "[Tooltip(\"shown\")]");
         ClassMaker::AddProperty("public string Name { get { return name; } }");
         ClassMaker::AddProperty("public int Count { get; set; }");
         ClassMaker::AddMethod("public void Clear()");
         ClassMaker::AddMethod("public int Twice(int x)");
         // Body lines are likewise attached by the method's exact head and come out in the order
         // of the calls.
         ClassMaker::InsertMethodContent("public int Twice(int x)", "if (x > 0)");
         // The tab belongs to the line and is added to the indent of the body: three tabs inside
         // the namespace plus this one give four in the expected text.
         ClassMaker::InsertMethodContent("public int Twice(int x)", "\treturn 2 * x;");
         ClassMaker::InsertMethodContent("public int Twice(int x)", "return 0;");
     },
     "using System;\n"
     "using System.Collections.Generic;\n"
     "\n"
     "namespace Game.Data.Records\n"
     "{\n"
     "\tpublic class Record : Base,IRecord\n"
     "\t{\n"
     "\t\t#region Field\n"
     "\t\tpublic int Id;\n"
     "\t\t[SerializeField]\n"
     "\t\t[Tooltip(\"shown\")]\n"
     "\t\tprivate string name;\n"
     "\t\t#endregion\n"
     "\t\t\n"
     "\t\t\n"
     "\t\t#region Property\n"
     "\t\tpublic string Name { get { return name; } }\n"
     "\t\tpublic int Count { get; set; }\n"
     "\t\t#endregion\n"
     "\t\t\n"
     "\t\t#region Method\n"
     "\t\tpublic void Clear()\n"
     "\t\t{\n"
     "\t\t}\n"
     "\t\tpublic int Twice(int x)\n"
     "\t\t{\n"
     "\t\t\tif (x > 0)\n"
     "\t\t\t\treturn 2 * x;\n"
     "\t\t\treturn 0;\n"
     "\t\t}\n"
     "\t\t#endregion\n"
     "\t}\n"
     "}\n"},
    {"LinesAreWrittenAsGivenWithoutNamespace",
     [] {
         ClassMaker::InitClassInfo("", "", "Plain", "");
         ClassMaker::AddField("int noSemicolon");
         // An empty field is still a line: it comes out as the bare indent, one tab here, and the
         // empty body line below comes out as two.
         ClassMaker::AddField("");
         ClassMaker::AddProperty("// 金币 £");
         ClassMaker::AddMethod("void Run()");
         ClassMaker::InsertMethodContent("void Run()", "");
     },
     "\n"
     "public class Plain\n"
     "{\n"
     "\t#region Field\n"
     "\tint noSemicolon\n"
     "\t\n"
     "\t#endregion\n"
     "\t\n"
     "\t\n"
     "\t#region Property\n"
     "\t// 金币 £\n"
     "\t#endregion\n"
     "\t\n"
     "\t#region Method\n"
     "\tvoid Run()\n"
     "\t{\n"
     "\t\t\n"
     "\t}\n"
     "\t#endregion\n"
     "}\n"},
    {"AttributesOfAFieldNeverAddedAreLeftOut",
     [] {
         ClassMaker::InitClassInfo("", "", "A", "");
         // No field with this text is ever added, so the attribute must not appear in the output.
         // The method content for "void Ghost()" is dropped in the same way.
         ClassMaker::InsertFieldAttribute("int ghost;", "[Ghost]");
         // The attribute comes before its field and still has to be rendered, so the match cannot
         // depend on the order of the two calls.
         ClassMaker::InsertFieldAttribute("int early;", "[Early]");
         ClassMaker::AddField("int early;");
         ClassMaker::InsertMethodContent("void Ghost()", "never();");
     },
     "\n"
     "public class A\n"
     "{\n"
     "\t#region Field\n"
     "\t[Early]\n"
     "\tint early;\n"
     "\t#endregion\n"
     "\t\n"
     "\t\n"
     "\t#region Property\n"
     "\t#endregion\n"
     "\t\n"
     "\t#region Method\n"
     "\t#endregion\n"
     "}\n"},
    {"InitDropsThePreviousDescription",
     [] {
         // Fills every kind of entry, so that whatever the second InitClassInfo failed to clear
         // would show in the text.
         ClassMaker::InitClassInfo("Old.cs", "Old", "Old", "OldBase");
         ClassMaker::AddUsingNameSpace("Old");
         ClassMaker::AddInterfaceName("IOld");
         ClassMaker::AddField("int old;");
         ClassMaker::InsertFieldAttribute("int old;", "[Old]");
         ClassMaker::AddProperty("int Old { get; }");
         ClassMaker::AddMethod("void Old()");
         ClassMaker::InsertMethodContent("void Old()", "old();");
         ClassMaker::InitClassInfo("", "", "New", "");
         // Uses the same field and method text as before on purpose: a leftover "[Old]" or
         // "old();" would attach itself to them again.
         ClassMaker::AddField("int old;");
         ClassMaker::AddMethod("void Old()");
     },
     "\n"
     "public class New\n"
     "{\n"
     "\t#region Field\n"
     "\tint old;\n"
     "\t#endregion\n"
     "\t\n"
     "\t\n"
     "\t#region Property\n"
     "\t#endregion\n"
     "\t\n"
     "\t#region Method\n"
     "\tvoid Old()\n"
     "\t{\n"
     "\t}\n"
     "\t#endregion\n"
     "}\n"},
};

class ClassMakerRenderTest : public testing::TestWithParam<RenderRow> {};

TEST_P(ClassMakerRenderTest, WritesTheDescribedClass) {
    GetParam().describe();
    EXPECT_EQ(ClassMaker::Render(), GetParam().expected);
}

// Render must leave the description as it found it. A call that consumed or added to the shared
// lists would differ the second time.
TEST_P(ClassMakerRenderTest, RenderingAgainGivesTheSameText) {
    GetParam().describe();
    const std::string first = ClassMaker::Render();
    EXPECT_EQ(ClassMaker::Render(), first);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, ClassMakerRenderTest, testing::ValuesIn(RenderRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Cases for the class head only. An empty superClassName means no base class, in which case the
// first interface follows the colon directly.
struct HeadRow {
    const char* superClassName;
    std::vector<const char*> interfaces;
    const char* expected;
};

// The expected head serves as the printed name, since the row has no name of its own.
void PrintTo(const HeadRow& row, std::ostream* out) {
    *out << row.expected;
}

class ClassMakerHeadTest : public testing::TestWithParam<HeadRow> {};

TEST_P(ClassMakerHeadTest, NamesTheBaseThenTheInterfaces) {
    ClassMaker::InitClassInfo("", "Outer", "A", GetParam().superClassName);
    for (const char* name : GetParam().interfaces) ClassMaker::AddInterfaceName(name);
    const std::string text = ClassMaker::Render();
    // The leading tab is the indent inside namespace Outer. Including the newline and the opening
    // brace makes the match cover the whole head, so "public class A" cannot pass for "public
    // class A : B".
    const std::string head = std::string("\t") + GetParam().expected + "\n\t{\n";
    EXPECT_NE(text.find("\nnamespace Outer\n{\n" + head), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Heads, ClassMakerHeadTest,
                         testing::Values(HeadRow{"", {}, "public class A"},
                                         HeadRow{"B", {}, "public class A : B"},
                                         HeadRow{"B", {"I1", "I2"}, "public class A : B,I1,I2"},
                                         HeadRow{"", {"I1"}, "public class A : I1"},
                                         HeadRow{"", {"I1", "I2"}, "public class A : I1,I2"}));

// Gives each test a folder named after itself, so tests of this fixture do not meet each other's
// files.
class ClassMakerCreateTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(testing::TempDir()) /
                 ("ClassMakerCreateTest_" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, as TearDown does not run after a
        // crash.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::string Contents(const std::filesystem::path& path) {
        // Binary mode keeps line ends untranslated, so the comparison is made on the bytes really
        // in the file.
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder;
};

TEST_F(ClassMakerCreateTest, ReplacesTheFileWithTheTextAndNoByteOrderMark) {
    const std::filesystem::path path = folder / "Record.cs";
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before Create runs. Its 4000 characters are longer than the new class, so a write that did
    // not truncate would leave a tail of x behind.
    std::ofstream(path) << std::string(4000, 'x');
    ClassMaker::InitClassInfo(path.string(), "", "Record", "");
    // Text outside ASCII is where a byte order mark might be thought necessary.
    ClassMaker::AddField("string name = \"名前\";");

    const engine::Result<void> created = ClassMaker::Create();

    ASSERT_TRUE(created) << created.ErrorMessage();
    EXPECT_EQ(Contents(path), ClassMaker::Render());
    // A byte order mark would push the first newline away from position 0, and this prefix test
    // would fail.
    EXPECT_EQ(Contents(path).rfind("\npublic class Record\n", 0), 0u);
}

TEST_F(ClassMakerCreateTest, AFileThatCannotBeWrittenIsAnError) {
    // The folder "missing" is never created, so the file cannot be opened. Create is expected to
    // report that and not to make the folder itself.
    const std::filesystem::path path = folder / "missing" / "Record.cs";
    ClassMaker::InitClassInfo(path.string(), "", "Record", "");

    const engine::Result<void> created = ClassMaker::Create();

    ASSERT_FALSE(created);
    // The message has to name the path, which tells the caller which file failed.
    EXPECT_NE(created.ErrorMessage().find(path.string()), std::string::npos) << created.ErrorMessage();
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
