// The four components that show the current language's text, picture, colour and parts.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageData.h"
#include "game/localization/LocalizationImage.h"
#include "game/localization/LocalizationPart.h"
#include "game/localization/LocalizationText.h"
#include "game/localization/LocalizationTextColor.h"
#include "tests/game/localization/LanguageTablePackage.h"

namespace {

using engine::Node;

// Gives each test a loaded two-row table, English as the starting language and a scene for the
// nodes it builds. Tests then switch only the device locale and look at the sibling Text or Image,
// so what they see changes only if the components react to the switch by themselves.
class LocalizationComponentsTest : public testing::Test {
protected:
    void SetUp() override {
        // One row carries the {0} mark in English and Japanese; its other languages, and the whole
        // second row, keep the "<language> text" pattern, which shows directly which language was
        // picked.
        XlsxInfo::LanguageInfo tip = RowNamingLanguages("金钱不够的提示");
        tip.English = "Need {0} more coins.";
        tip.Japanese = "コインがあと{0}枚足りません。";
        XlsxInfo::LanguageInfo plain = RowNamingLanguages("到达最大关时");
        package.Load({tip, plain});
        // Fixes the starting language, so that the first expectation of a test does not depend on
        // the machine or on an earlier test.
        LanguageData::SetDeviceLocale("en_US");
    }

    // Parses a template and hands the finished tree to the scene, returning its root. A parse
    // error is recorded and gives nullptr, which is why callers assert on the result before using
    // it.
    Node* Build(std::string_view json) {
        auto built = engine::Template::Parse(json, "localized.json");
        EXPECT_TRUE(built.Ok()) << built.ErrorMessage();
        return built.Ok() ? scene.AdoptRoot(std::move(built).Value()) : nullptr;
    }

    // Declared before the scene so that it is destroyed after it: the package's destructor resets
    // the locale, and by then this scene and its components are gone.
    LanguageTablePackage package;
    engine::Scene scene;
};

TEST_F(LocalizationComponentsTest, TextShowsTheKeysTextAndFollowsTheLanguage) {
    Node* label = Build(R"({"name": "Tip", "components": [{"type": "Text"},
        {"type": "LocalizationText", "key": "到达最大关时", "prefix": "[", "suffix": "]"}]})");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<engine::Text>();
    EXPECT_EQ(text->GetText(), "[English text]");
    // Nothing calls the component here; the new text has to come from the locale change alone,
    // with prefix and suffix put around it again.
    LanguageData::SetDeviceLocale("ko_KR");
    EXPECT_EQ(text->GetText(), "[Korean text]");
    LanguageData::SetDeviceLocale("zh_TW");
    EXPECT_EQ(text->GetText(), "[TraditionalChinese text]");
}

TEST_F(LocalizationComponentsTest, TextTellsItsTextTheLanguageSoHanCharactersTakeItsGlyphForms) {
    Node* label = Build(R"({"name": "Tip", "components": [{"type": "Text"},
        {"type": "LocalizationText", "key": "到达最大关时"}]})");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<engine::Text>();
    // The cases run in sequence on one label. English comes last, right after Korean, to show that
    // the label does not keep the previous face but goes to the Simplified Chinese one.
    const struct {
        const char* locale;
        engine::CjkFace face;
    } cases[] = {{"ja_JP", engine::CjkFace::Japanese},
                 {"zh_TW", engine::CjkFace::TraditionalChinese},
                 {"zh_CN", engine::CjkFace::SimplifiedChinese},
                 {"ko_KR", engine::CjkFace::Korean},
                 {"en_US", engine::CjkFace::SimplifiedChinese}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        LanguageData::SetDeviceLocale(c.locale);
        // Checks through FontLibrary rather than comparing the language tag, so the tag's spelling
        // may change as long as it still selects the right face.
        EXPECT_EQ(engine::FontLibrary::CjkFaceFor(text->Language()), c.face) << text->Language();
    }
}

TEST_F(LocalizationComponentsTest, TextPutsTheInsertValueInPlaceOfItsMark) {
    Node* label = Build(R"({"name": "Tip", "components": [{"type": "Text"},
        {"type": "LocalizationText", "key": "金钱不够的提示", "insertText": "5"}]})");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<engine::Text>();
    auto* localized = label->GetComponent<LocalizationText>();
    EXPECT_EQ(text->GetText(), "Need 5 more coins.");
    LanguageData::SetDeviceLocale("ja_JP");
    // The insert value set in the template outlives the language change and is put into the new
    // language's pattern.
    EXPECT_EQ(text->GetText(), "コインがあと5枚足りません。");
    // Changing the value refreshes the text at once, without another language change.
    localized->InsertText("12");
    EXPECT_EQ(text->GetText(), "コインがあと12枚足りません。");
    // A text without the mark drops the value.
    localized->Key("到达最大关时");
    EXPECT_EQ(text->GetText(), "Japanese text");
}

TEST_F(LocalizationComponentsTest, TextWrapsTheInsertValueInItsRichPattern) {
    Node* label = Build(R"({"name": "Tip", "components": [{"type": "Text"},
        {"type": "LocalizationText", "key": "金钱不够的提示", "insertRich": "<color=#ff0000>{0}</color>",
         "insertText": "30"}]})");
    ASSERT_NE(label, nullptr);
    // The value goes into the rich pattern first, and the result then replaces the mark: "30"
    // becomes the coloured "30", which lands where {0} stood in the English text.
    EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), "Need <color=#ff0000>30</color> more coins.");
}

TEST_F(LocalizationComponentsTest, TextSettersSkipUnchangedValuesButSetKeyAlwaysRefreshes) {
    Node* label = Build(R"({"name": "Tip", "components": [{"type": "Text"},
        {"type": "LocalizationText", "key": "到达最大关时"}]})");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<engine::Text>();
    auto* localized = label->GetComponent<LocalizationText>();
    // Serves as a probe: any refresh would overwrite this string, so its survival proves that the
    // setters below did nothing.
    text->SetText("changed elsewhere");
    localized->Key("到达最大关时");
    // The template gives no prefix, so an empty one counts as unchanged.
    localized->Prefix("");
    EXPECT_EQ(text->GetText(), "changed elsewhere");
    // Unlike Key, SetKey writes the text again even for the same key, which restores a text that
    // was changed from outside.
    localized->SetKey("到达最大关时");
    EXPECT_EQ(text->GetText(), "English text");
    localized->Prefix("> ");
    EXPECT_EQ(text->GetText(), "> English text");
}

TEST_F(LocalizationComponentsTest, AnUnknownKeyShowsTheKey) {
    // Has to start before Build, because the key is looked up while the node is being set up. The
    // key is absent from the two rows that SetUp loads.
    engine::LogCapture log;
    Node* label = Build(R"({"name": "Tip", "components": [{"type": "Text"},
        {"type": "LocalizationText", "key": "没有视频广告的提示"}]})");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), "没有视频广告的提示");
    EXPECT_TRUE(log.Contains("LanguageInfoDic doesn't contains key:没有视频广告的提示"));
}

TEST_F(LocalizationComponentsTest, ADisabledComponentIgnoresTheChangeAndCatchesUpWhenEnabled) {
    Node* label = Build(R"({"name": "Tip", "components": [{"type": "Text"},
        {"type": "LocalizationText", "key": "到达最大关时"}]})");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<engine::Text>();
    // Deactivating the node disables its components too. The old text must stay through the
    // change, and reactivation must fetch the language current by then, not the one from before.
    label->SetActive(false);
    LanguageData::SetDeviceLocale("ru_RU");
    EXPECT_EQ(text->GetText(), "English text");
    label->SetActive(true);
    EXPECT_EQ(text->GetText(), "Russian text");
}

TEST_F(LocalizationComponentsTest, ImageShowsTheFirstSpriteListedForTheLanguageElseTheDefault) {
    // Language 13 is listed twice to pin down that the first entry wins. English and Russian have
    // no entry: English shows the default at the start, and Russian shows that the default returns
    // instead of the Korean sprite staying.
    Node* badge = Build(R"({"name": "Badge", "components": [{"type": "Image"},
        {"type": "LocalizationImage", "defaultSprite": "Atlas/Reward:Default",
         "languageSprites": [{"language": 13, "sprite": "Atlas/Reward:Japanese"},
                             {"language": 13, "sprite": "Atlas/Reward:Second"},
                             {"language": 14, "sprite": "Atlas/Reward:Korean"}]}]})");
    ASSERT_NE(badge, nullptr);
    auto* image = badge->GetComponent<engine::Image>();
    EXPECT_EQ(image->SpriteReference(), "Atlas/Reward:Default");
    LanguageData::SetDeviceLocale("ja_JP");
    EXPECT_EQ(image->SpriteReference(), "Atlas/Reward:Japanese");
    LanguageData::SetDeviceLocale("ko_KR");
    EXPECT_EQ(image->SpriteReference(), "Atlas/Reward:Korean");
    LanguageData::SetDeviceLocale("ru_RU");
    EXPECT_EQ(image->SpriteReference(), "Atlas/Reward:Default");
}

TEST_F(LocalizationComponentsTest, TextColorTakesTheColourListedForTheLanguageElseTheDefault) {
    Node* label = Build(R"({"name": "Price", "components": [{"type": "Text"},
        {"type": "LocalizationTextColor", "defaultColor": [1, 1, 1, 1],
         "languageColors": [{"language": 17, "color": [1, 0, 0, 1]}]}]})");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<engine::Text>();
    EXPECT_EQ(text->GetColor(), engine::Color(1, 1, 1, 1));
    LanguageData::SetDeviceLocale("ru_RU");
    EXPECT_EQ(text->GetColor(), engine::Color(1, 0, 0, 1));
    // Indonesian has no entry, so the colour must go back to the default rather than stay red.
    LanguageData::SetDeviceLocale("in_ID");
    EXPECT_EQ(text->GetColor(), engine::Color(1, 1, 1, 1));
}

TEST_F(LocalizationComponentsTest, PartShowsEveryObjectOfTheLanguageOrElseTheDefault) {
    // HansExtra belongs to languages 15 and 16, and 15 also lists two objects, so the test covers
    // several objects for one language as well as one object shared by two.
    Node* panel = Build(R"({"name": "Panel", "components": [{"type": "LocalizationPart",
        "defaultObeject": "Default",
        "languageObjects": [{"language": 15, "obeject": "Hans"}, {"language": 15, "obeject": "HansExtra"},
                            {"language": 16, "obeject": "Hant"}, {"language": 16, "obeject": "HansExtra"}]}],
        "children": [{"name": "Default"}, {"name": "Hans"}, {"name": "HansExtra"}, {"name": "Hant"}]})");
    ASSERT_NE(panel, nullptr);
    // Reads the node's own active flag, which is what the component switches, and looks the node
    // up afresh for each check.
    auto shown = [&](const char* name) { return panel->Find(name)->ActiveSelf(); };
    EXPECT_TRUE(shown("Default"));
    EXPECT_FALSE(shown("Hans") || shown("HansExtra") || shown("Hant"));
    LanguageData::SetDeviceLocale("zh_CN");
    EXPECT_TRUE(shown("Hans") && shown("HansExtra"));
    EXPECT_FALSE(shown("Default") || shown("Hant"));
    // HansExtra is listed for both Chinese scripts and stays shown.
    LanguageData::SetDeviceLocale("zh_HK");
    EXPECT_TRUE(shown("Hant") && shown("HansExtra"));
    EXPECT_FALSE(shown("Default") || shown("Hans"));
    // With no entry for Japanese, the objects of the previous language are hidden and the default
    // comes back.
    LanguageData::SetDeviceLocale("ja_JP");
    EXPECT_TRUE(shown("Default"));
    EXPECT_FALSE(shown("Hans") || shown("HansExtra") || shown("Hant"));
}

TEST(LocalizationTextFormatTest, ReplacesEveryMarkAndUnescapesBraces) {
    EXPECT_EQ(LocalizationText::Format("{0} of {0}", "3"), "3 of 3");
    // Doubled braces become single ones and the 0 between them stays literal. A plain search for
    // "{0}" would also hit the inside of "{{0}}" and give "{x} is x".
    EXPECT_EQ(LocalizationText::Format("{{0}} is {0}", "x"), "{0} is x");
    EXPECT_EQ(LocalizationText::Format("no mark", "x"), "no mark");
    // Other indexes and a lone brace pass through unchanged instead of being an error.
    EXPECT_EQ(LocalizationText::Format("{1} {", "x"), "{1} {");
}

}  // namespace
