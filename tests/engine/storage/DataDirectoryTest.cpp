/*
 * Checks which folder DataDirectory::Resolve picks, that it creates the folder, and when it gives
 * an error. The table covers the choice between an explicit override, XDG_DATA_HOME and HOME, in
 * that order; each case sets both variables through EnvironmentVariable, which restores them
 * afterwards. The remaining tests use an override and look at relative paths, existing content and
 * files that block the way. All paths that get created lie in a TemporaryFolder held by the
 * fixture.
 */
#include "engine/storage/DataDirectory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "tests/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

// Sets or clears an environment variable for one test and puts the old value back afterwards.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name(name) {
        // Copies the old value into a string, because the pointer from getenv may become invalid
        // once the variable is set again. An unset variable leaves previous empty, and the
        // destructor then unsets it.
        if (const char* old = getenv(name)) previous = old;
        Assign(value);
    }
    ~EnvironmentVariable() { Assign(previous); }
    // A copy would put the old value back a second time, possibly in the middle of another test.
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    // Tells an empty value from none: "" sets the variable to an empty string, while nullopt
    // removes it. The table needs both.
    void Assign(const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name;
    std::optional<std::string> previous;
};

// In these paths "@" stands for the test's temporary folder.
struct DirectoryCase {
    std::string name;
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    // Empty means that no override is given.
    std::string overrideFolder;
    // The folder that must be chosen and created, or nullopt where Resolve must fail.
    std::optional<std::string> expected;
};

// GoogleTest finds this overload by argument type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const DirectoryCase& c, std::ostream* out) {
    *out << c.name;
}

// The application name is appended below either variable's folder but not to an override, which is
// taken as it stands. An empty or relative XDG_DATA_HOME counts as unset and falls through to
// HOME.
const DirectoryCase Cases[] = {
    {"OverrideWins", "@/xdg", "@/home", "@/custom/data", "@/custom/data"},
    {"OverrideNeedsNoEnvironment", std::nullopt, std::nullopt, "@/custom", "@/custom"},
    {"DataHome", "@/xdg", "@/home", "", "@/xdg/TileGame"},
    {"HomeWithoutDataHome", std::nullopt, "@/home", "", "@/home/.local/share/TileGame"},
    {"HomeWhenDataHomeIsEmpty", "", "@/home", "", "@/home/.local/share/TileGame"},
    {"HomeWhenDataHomeIsRelative", "relative/xdg", "@/home", "", "@/home/.local/share/TileGame"},
    {"NeitherVariable", std::nullopt, std::nullopt, "", std::nullopt},
    {"BothEmpty", "", "", "", std::nullopt},
};

class DataDirectoryTest : public testing::TestWithParam<DirectoryCase> {
protected:
    // With the folder at /tmp/t, "@/xdg" becomes "/tmp/t/xdg". Text without a leading "@", such as
    // "" or "relative/xdg", passes unchanged.
    std::string Expand(const std::string& path) const {
        return path.starts_with("@") ? folder.Path().string() + path.substr(1) : path;
    }
    std::optional<std::string> Expand(const std::optional<std::string>& path) const {
        return path ? std::optional(Expand(*path)) : std::nullopt;
    }

    TemporaryFolder folder;
};

TEST_P(DataDirectoryTest, ChoosesAndCreatesTheFolder) {
    const DirectoryCase& c = GetParam();
    // Both variables must be in place before Resolve runs, and they stay changed until the end of
    // the test body, even when an ASSERT leaves it early.
    EnvironmentVariable dataHome("XDG_DATA_HOME", Expand(c.dataHome));
    EnvironmentVariable home("HOME", Expand(c.home));

    Result<std::filesystem::path> resolved = DataDirectory::Resolve("TileGame", Expand(c.overrideFolder));

    if (!c.expected) {
        ASSERT_FALSE(resolved);
        EXPECT_NE(resolved.ErrorMessage().find("XDG_DATA_HOME"), std::string::npos)
            << resolved.ErrorMessage();
        EXPECT_NE(resolved.ErrorMessage().find("HOME"), std::string::npos) << resolved.ErrorMessage();
        return;
    }
    ASSERT_TRUE(resolved) << resolved.ErrorMessage();
    EXPECT_EQ(resolved.Value(), std::filesystem::path(Expand(*c.expected)));
    EXPECT_TRUE(std::filesystem::is_directory(resolved.Value()));
}

INSTANTIATE_TEST_SUITE_P(Environments, DataDirectoryTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<DirectoryCase>& named) { return named.param.name; });

class DataDirectoryFolderTest : public testing::Test {
protected:
    TemporaryFolder folder;
};

TEST_F(DataDirectoryFolderTest, ARelativeOverrideBecomesAbsolute) {
    std::filesystem::path previous = std::filesystem::current_path();
    // The working directory belongs to the whole process. It is put back right after Resolve and
    // before the first ASSERT, which could otherwise leave the test early with the directory still
    // changed.
    std::filesystem::current_path(folder.Path());
    Result<std::filesystem::path> resolved = DataDirectory::Resolve("TileGame", "saves/player");
    std::filesystem::current_path(previous);

    ASSERT_TRUE(resolved) << resolved.ErrorMessage();
    EXPECT_EQ(resolved.Value(), folder.Path() / "saves" / "player");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "saves" / "player"));
}

TEST_F(DataDirectoryFolderTest, AnExistingFolderKeepsItsFiles) {
    std::filesystem::create_directory(folder.Path() / "data");
    // The unnamed stream closes at the end of this statement, so the 4 bytes of "kept" are on disk
    // before Resolve runs.
    std::ofstream(folder.Path() / "data" / "settings.db") << "kept";

    Result<std::filesystem::path> resolved = DataDirectory::Resolve("TileGame", folder.Path() / "data");

    ASSERT_TRUE(resolved) << resolved.ErrorMessage();
    EXPECT_EQ(resolved.Value(), folder.Path() / "data");
    EXPECT_EQ(std::filesystem::file_size(folder.Path() / "data" / "settings.db"), 4u);
}

TEST_F(DataDirectoryFolderTest, AFileInTheWayIsAnError) {
    std::ofstream(folder.Path() / "plain") << "not a folder";
    // Two ways to be blocked: the wanted path is itself a file, or one of its parents is. In both
    // the message must contain the full path that was asked for.
    for (const std::filesystem::path& path : {folder.Path() / "plain", folder.Path() / "plain" / "data"}) {
        SCOPED_TRACE(path.string());
        Result<std::filesystem::path> resolved = DataDirectory::Resolve("TileGame", path);
        ASSERT_FALSE(resolved);
        EXPECT_NE(resolved.ErrorMessage().find(path.string()), std::string::npos) << resolved.ErrorMessage();
    }
}

}  // namespace
}  // namespace engine
