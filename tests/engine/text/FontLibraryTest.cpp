/*
 * Checks how the process-wide font library turns a language and a weight into an ordered chain of
 * font faces, and what is left of that chain when fonts are absent or unreadable. The tests point
 * the library at chosen folders with SetFolders and then ask for a Chain, in that order, since the
 * search goes through the folders in force. The failing cases capture the log and also lay out a
 * short text, so both the message and the effect on the reader are seen. The expected paths are
 * those of the DejaVu and Noto packages, which must be installed there.
 */
#include "engine/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/log/Log.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMarkup.h"
#include "tests/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu";
const std::filesystem::path kNoto = "/usr/share/fonts/opentype/noto";

// The library is process-wide; each test leaves it searching the default folders again.
class FontLibraryTest : public ::testing::Test {
protected:
    // Cleaning up in the destructor covers a test that an ASSERT ends early, too: the fixture is
    // destroyed however the body returns, so the next test does not inherit its folders.
    ~FontLibraryTest() override { FontLibrary::Instance().SetFolders(FontLibrary::DefaultFolders()); }
};

struct LanguageCase {
    const char* language;
    CjkFace face;
};

class CjkFaceForTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(CjkFaceForTest, PicksTheGlyphFormsOfTheLanguage) {
    EXPECT_EQ(FontLibrary::CjkFaceFor(GetParam().language), GetParam().face) << GetParam().language;
}

// The cases fix how a tag is read. Hyphen and underscore both separate its parts, and "zh-hant-TW"
// shows that case does not matter. A script beats a region: "zh-Hans-HK" is simplified although
// "zh-HK" is traditional. Parts match whole, so "jam" is not "ja" and "zh-TWX" is not "zh-TW".
// Whatever else comes in, the empty tag included, gets the simplified Chinese face.
INSTANTIATE_TEST_SUITE_P(Languages, CjkFaceForTest,
                         ::testing::Values(LanguageCase{"ja", CjkFace::Japanese},
                                           LanguageCase{"ja-JP", CjkFace::Japanese},
                                           LanguageCase{"ko", CjkFace::Korean},
                                           LanguageCase{"ko_KR", CjkFace::Korean},
                                           LanguageCase{"zh-Hans", CjkFace::SimplifiedChinese},
                                           LanguageCase{"zh-CN", CjkFace::SimplifiedChinese},
                                           LanguageCase{"zh", CjkFace::SimplifiedChinese},
                                           LanguageCase{"zh-Hant", CjkFace::TraditionalChinese},
                                           LanguageCase{"zh-hant-TW", CjkFace::TraditionalChinese},
                                           LanguageCase{"zh_TW", CjkFace::TraditionalChinese},
                                           LanguageCase{"zh-HK", CjkFace::TraditionalChinese},
                                           LanguageCase{"zh-Hans-HK", CjkFace::SimplifiedChinese},
                                           LanguageCase{"zh-TWX", CjkFace::SimplifiedChinese},
                                           LanguageCase{"", CjkFace::SimplifiedChinese},
                                           LanguageCase{"en", CjkFace::SimplifiedChinese},
                                           LanguageCase{"jam", CjkFace::SimplifiedChinese},
                                           LanguageCase{"id", CjkFace::SimplifiedChinese}));

// The number in a FontFace is the index inside the file. All four CJK faces sit in one collection
// per weight: 0 Japanese, 1 Korean, 2 simplified and 3 traditional Chinese. DejaVu comes first, so
// Latin text looks the same in every language and the CJK face serves what it lacks.
TEST_F(FontLibraryTest, ChainsDejaVuThenTheLanguagesNotoFaceInEitherWeight) {
    auto& library = FontLibrary::Instance();
    EXPECT_EQ(
        library.Chain("ja", false).Faces(),
        (std::vector<FontFace>{{kDejaVu / "DejaVuSans.ttf", 0}, {kNoto / "NotoSansCJK-Regular.ttc", 0}}));
    EXPECT_EQ(library.Chain("ko", false).Faces()[1], (FontFace{kNoto / "NotoSansCJK-Regular.ttc", 1}));
    EXPECT_EQ(library.Chain("", false).Faces()[1], (FontFace{kNoto / "NotoSansCJK-Regular.ttc", 2}));
    EXPECT_EQ(
        library.Chain("zh-Hant", true).Faces(),
        (std::vector<FontFace>{{kDejaVu / "DejaVuSans-Bold.ttf", 0}, {kNoto / "NotoSansCJK-Bold.ttc", 3}}));
}

// Order is the point of comparing whole vectors: an earlier folder overrides a later one. Without
// a package folder the list holds just the two system folders, with no empty path in front.
TEST_F(FontLibraryTest, DefaultFoldersPutThePackagesOwnFirst) {
    EXPECT_EQ(FontLibrary::DefaultFolders("/game/fonts"),
              (std::vector<std::filesystem::path>{"/game/fonts", kDejaVu, kNoto}));
    EXPECT_EQ(FontLibrary::DefaultFolders(), (std::vector<std::filesystem::path>{kDejaVu, kNoto}));
}

TEST_F(FontLibraryTest, TheFirstFolderHoldingAFileWins) {
    TemporaryFolder package;
    // The link gives the package folder a real, usable font without copying it. The path expected
    // below is the link's own, so the library has to report where it found the file, not where the
    // link leads.
    std::filesystem::create_symlink(kDejaVu / "DejaVuSans.ttf", package.Path() / "DejaVuSans.ttf");
    FontLibrary::Instance().SetFolders(FontLibrary::DefaultFolders(package.Path()));
    const auto& faces = FontLibrary::Instance().Chain("", false).Faces();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].file, package.Path() / "DejaVuSans.ttf");
    // The package has no CJK file, so the search for that one goes on to the Noto folder: the
    // folders are tried for each file apart, not once for the whole chain.
    EXPECT_EQ(faces[1].file, kNoto / "NotoSansCJK-Regular.ttc");
}

TEST_F(FontLibraryTest, NoFontAtAllIsALoggedErrorAndLaysOutNothing) {
    TemporaryFolder empty;
    LogCapture log;
    // One folder exists but is empty and the other does not exist at all; neither may throw or
    // stop the search.
    FontLibrary::Instance().SetFolders({empty.Path(), empty.Path() / "missing"});
    const FontChain& chain = FontLibrary::Instance().Chain("ja", false);
    EXPECT_TRUE(chain.Empty());
    EXPECT_TRUE(log.Contains("no font found"));
    EXPECT_TRUE(
        log.Contains("NotoSansCJK-Regular.ttc is in none of the font folders: " + empty.Path().string()));
    // An empty chain is still a valid argument to the layout, so callers need no check of their
    // own before they build a text.
    TextLayout layout = TextLayout::Build(TextMarkup::Parse("Hello 日本語", 36, true), chain, {});
    EXPECT_TRUE(layout.Runs().empty());
    EXPECT_EQ(layout.Width(), 0);
}

TEST_F(FontLibraryTest, AMissingFileLeavesTheRestOfTheChainAndBoldFallsBackToRegular) {
    TemporaryFolder latinOnly;
    std::filesystem::create_symlink(kDejaVu / "DejaVuSans.ttf", latinOnly.Path() / "DejaVuSans.ttf");
    LogCapture log;
    FontLibrary::Instance().SetFolders({latinOnly.Path()});
    // Bold is asked for with just the regular DejaVu present. The bold file is looked for first
    // and its absence logged, then the regular one takes its place; the CJK face is absent in both
    // weights and drops out, which leaves a chain of one.
    const FontChain& chain = FontLibrary::Instance().Chain("", true);
    EXPECT_EQ(chain.Faces(), (std::vector<FontFace>{{latinOnly.Path() / "DejaVuSans.ttf", 0}}));
    EXPECT_TRUE(log.Contains("DejaVuSans-Bold.ttf is in none"));
    EXPECT_TRUE(log.Contains("NotoSansCJK-Regular.ttc is in none"));
    TextLayout layout = TextLayout::Build(TextMarkup::Parse("Hello", 36, true), chain, {});
    EXPECT_GT(layout.Width(), 0);
}

TEST_F(FontLibraryTest, ACorruptFontFileIsLoggedAndSkipped) {
    TemporaryFolder broken;
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the library looks for the file.
    std::ofstream(broken.Path() / "DejaVuSans.ttf") << "not a font at all";
    LogCapture log;
    // The default DejaVu folder is left out here, so the broken file is the one DejaVuSans.ttf to
    // be found.
    FontLibrary::Instance().SetFolders({broken.Path(), kNoto});
    const FontChain& chain = FontLibrary::Instance().Chain("", false);
    // Both faces are listed, the corrupt one included: the chain is made from files that exist.
    // The failure to open comes up when the layout needs glyphs, which is why the log is checked
    // after Build.
    ASSERT_EQ(chain.Faces().size(), 2u);
    TextLayout layout = TextLayout::Build(TextMarkup::Parse("Hello 中文", 36, true), chain, {});
    EXPECT_TRUE(log.Contains("cannot open face 0 of font " + (broken.Path() / "DejaVuSans.ttf").string()));
    // The CJK face has Latin letters too, so the text still shows.
    EXPECT_GT(layout.Width(), 0);
}

}  // namespace
}  // namespace engine
