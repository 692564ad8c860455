/*
 * Runs ClassMakerTool from a description file to its result and checks where the class text goes.
 * An output path given to Run comes first, then the fileName in the description, and with neither
 * the text goes to the stream passed in. The stream must stay empty when a file is written. A
 * description that is malformed or cannot be read gives an error, and the malformed one must leave
 * no output file.
 */
#include "game/debug/ClassMakerTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Found through the source folder that the build passes in as TEST_SOURCE_DIR, so the test does
// not depend on the working directory.
const std::filesystem::path Fixture = std::filesystem::path(TEST_SOURCE_DIR) / "game/debug/data/Record.json";

// The text expected for Record.json. Two tests share it, one reading it from a file and one from
// the stream, so it has to change together with the fixture.
constexpr const char* FixtureClass =
    "using System;\n"
    "\n"
    "namespace Game.Data\n"
    "{\n"
    "\tpublic class Record : Base,IRecord\n"
    "\t{\n"
    "\t\t#region Field\n"
    "\t\t[SerializeField]\n"
    "\t\tprivate int id;\n"
    "\t\t#endregion\n"
    "\t\t\n"
    "\t\t\n"
    "\t\t#region Property\n"
    "\t\tpublic int Id => id;\n"
    "\t\t#endregion\n"
    "\t\t\n"
    "\t\t#region Method\n"
    "\t\tpublic void Reset()\n"
    "\t\t{\n"
    "\t\t\tid = 0;\n"
    "\t\t}\n"
    "\t\t#endregion\n"
    "\t}\n"
    "}\n";

class ClassMakerToolTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(testing::TempDir()) /
                 ("ClassMakerToolTest_" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Starts from an empty folder even if an earlier run was cut short before TearDown.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::string Contents(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::filesystem::path Write(const char* name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the path is returned.
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }

    std::filesystem::path folder;
    // Stands in for standard output, so a test can see what Run printed.
    std::ostringstream standardOutput;
};

TEST_F(ClassMakerToolTest, WritesTheClassToTheOutputPath) {
    const std::filesystem::path output = folder / "Made.cs";

    // The fixture has a fileName of its own, "Record.cs", so this also shows that the output path
    // given here wins over it.
    const engine::Result<void> made = ClassMakerTool::Run(Fixture, output, standardOutput);

    ASSERT_TRUE(made) << made.ErrorMessage();
    EXPECT_EQ(Contents(output), FixtureClass);
    EXPECT_EQ(standardOutput.str(), "");
}

TEST_F(ClassMakerToolTest, WithoutAnOutputPathWritesTheDescriptionsFile) {
    const std::filesystem::path target = folder / "Named.cs";
    const std::filesystem::path description =
        Write("named.json", R"({"className": "Named", "fileName": ")" + target.string() + R"("})");

    // The empty path means that no output was asked for, which leaves the choice to the
    // description.
    const engine::Result<void> made = ClassMakerTool::Run(description, {}, standardOutput);

    ASSERT_TRUE(made) << made.ErrorMessage();
    // Tests the start of the file only: rfind with position 0 cannot match further on.
    EXPECT_EQ(Contents(target).rfind("\npublic class Named\n{\n", 0), 0u) << Contents(target);
    EXPECT_EQ(standardOutput.str(), "");
}

TEST_F(ClassMakerToolTest, WithNoPathAtAllPrintsTheClass) {
    std::string json = Contents(Fixture);
    const std::string fileNameKey = R"("fileName": "Record.cs",)";
    // The fixture must contain this key with exactly this spacing and comma. If it were not found,
    // erase would get npos as its position and throw std::out_of_range.
    json.erase(json.find(fileNameKey), fileNameKey.size());
    const std::filesystem::path description = Write("unnamed.json", json);

    const engine::Result<void> made = ClassMakerTool::Run(description, {}, standardOutput);

    ASSERT_TRUE(made) << made.ErrorMessage();
    // The same text as in the file case, so printing adds no heading or extra line.
    EXPECT_EQ(standardOutput.str(), FixtureClass);
    EXPECT_FALSE(std::filesystem::exists(folder / "Record.cs"));
}

TEST_F(ClassMakerToolTest, AMalformedDescriptionNamesTheFileAndThePathAndWritesNothing) {
    const std::filesystem::path description =
        Write("bad.json", R"json({"className": "A", "methods": [{"head": "void A()", "body": [1]}]})json");
    const std::filesystem::path output = folder / "A.cs";

    const engine::Result<void> made = ClassMakerTool::Run(description, output, standardOutput);

    ASSERT_FALSE(made);
    // The tool puts the description's path in front of the parser's message, so both the file and
    // the place inside it are named. The number 1 is the first line of the first method, hence
    // methods[0].body[0].
    EXPECT_EQ(made.ErrorMessage(),
              description.string() + ": $.methods[0].body[0]: expected a string, found number");
    // Parsing has to succeed before the output is opened; otherwise an empty A.cs would be left
    // here.
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_EQ(standardOutput.str(), "");
}

TEST_F(ClassMakerToolTest, AMissingDescriptionIsAnError) {
    const std::filesystem::path description = folder / "absent.json";

    const engine::Result<void> made = ClassMakerTool::Run(description, folder / "A.cs", standardOutput);

    ASSERT_FALSE(made);
    // Only a part is matched, which leaves room for a reason from the system around it.
    EXPECT_NE(made.ErrorMessage().find("cannot read " + description.string()), std::string::npos)
        << made.ErrorMessage();
}

}  // namespace
