/*
 * Feeds JSON class descriptions to ClassDescription::Parse and checks either the C# text they lead
 * to or the exact error. For good input, Describe hands the parsed description to ClassMaker,
 * whose static state Render then turns into text, so Describe has to run before Render. For bad
 * input, Parse returns a failed result whose message starts with the JSON path of the offending
 * value. The table of malformed rows pins those messages word for word.
 */
#include "game/debug/ClassDescription.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/debug/ClassMaker.h"

namespace {

TEST(ClassDescriptionTest, EveryKeyReachesTheClassText) {
    // The json delimiter is needed because the text contains a parenthesis followed by a quote, as
    // in "public void Clear()", which would end a plain raw string early. Fields and methods are
    // given both as bare strings and as objects, and the objects appear with and without their
    // optional parts.
    const engine::Result<ClassDescription> description = ClassDescription::Parse(R"json({
        "fileName": "Out/Record.cs",
        "nameSpace": "Game.Data",
        "className": "Record",
        "superClassName": "Base",
        "superInterfaceName": ["IFirst", "ISecond"],
        "usingNamespaces": ["System", "UnityEngine"],
        "fields": ["public int Id;",
                   {"line": "private string name;", "attributes": ["[SerializeField]", "[Range(0, 1)]"]},
                   {"line": "public bool Done;"}],
        "properties": ["public string Name => name;"],
        "methods": ["public void Clear()", {"head": "public int Twice(int x)", "body": ["return 2 * x;"]},
                    {"head": "void Empty()", "body": []}]
    })json");
    ASSERT_TRUE(description) << description.ErrorMessage();
    // The file name does not appear in the rendered text, so it is checked on the parsed
    // description instead.
    EXPECT_EQ(description.Value().fileName, "Out/Record.cs");

    description.Value().Describe();

    // Attributes come out above their field in the order listed. A method given as a bare string
    // and one with an empty body both render as an empty pair of braces.
    EXPECT_EQ(ClassMaker::Render(),
              "using System;\n"
              "using UnityEngine;\n"
              "\n"
              "namespace Game.Data\n"
              "{\n"
              "\tpublic class Record : Base,IFirst,ISecond\n"
              "\t{\n"
              "\t\t#region Field\n"
              "\t\tpublic int Id;\n"
              "\t\t[SerializeField]\n"
              "\t\t[Range(0, 1)]\n"
              "\t\tprivate string name;\n"
              "\t\tpublic bool Done;\n"
              "\t\t#endregion\n"
              "\t\t\n"
              "\t\t\n"
              "\t\t#region Property\n"
              "\t\tpublic string Name => name;\n"
              "\t\t#endregion\n"
              "\t\t\n"
              "\t\t#region Method\n"
              "\t\tpublic void Clear()\n"
              "\t\t{\n"
              "\t\t}\n"
              "\t\tpublic int Twice(int x)\n"
              "\t\t{\n"
              "\t\t\treturn 2 * x;\n"
              "\t\t}\n"
              "\t\tvoid Empty()\n"
              "\t\t{\n"
              "\t\t}\n"
              "\t\t#endregion\n"
              "\t}\n"
              "}\n");
}

TEST(ClassDescriptionTest, OnlyTheClassNameIsRequired) {
    // Empty strings for the namespace and the base class count as absent, unlike an empty
    // className, which the table below expects to be refused.
    const engine::Result<ClassDescription> description =
        ClassDescription::Parse(R"({"className": "Bare", "nameSpace": "", "superClassName": ""})");
    ASSERT_TRUE(description) << description.ErrorMessage();

    description.Value().Describe();

    // rfind with position 0 can match only at the start, so this is a prefix test. The text opens
    // with the blank line that follows the usings even when there are none, and the class has no
    // indent and no colon after its name.
    EXPECT_EQ(ClassMaker::Render().rfind("\npublic class Bare\n{\n", 0), 0u) << ClassMaker::Render();
}

TEST(ClassDescriptionTest, TextThatIsNotJsonIsAnError) {
    // The object breaks off after the colon, so the JSON parser itself fails before any key can be
    // checked. Only part of the message is compared, as the rest may carry the parser's own
    // details.
    const engine::Result<ClassDescription> description = ClassDescription::Parse(R"({"className": )");
    ASSERT_FALSE(description);
    EXPECT_NE(description.ErrorMessage().find("malformed JSON"), std::string::npos)
        << description.ErrorMessage();
}

struct MalformedRow {
    const char* name;
    const char* json;
    const char* error;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// failures instead of its raw bytes.
void PrintTo(const MalformedRow& row, std::ostream* out) {
    *out << row.name;
}

// In the paths, $ is the top-level value, a dot leads to a key and brackets hold a zero-based
// index. A bad second field is therefore $.fields[1], and a null second attribute of the first
// field is $.fields[0].attributes[1].
const MalformedRow MalformedRows[] = {
    {"TopLevelArray", R"(["Record"])", "$: expected an object, found array"},
    {"NoClassName", R"({"fields": []})", "$.className: missing"},
    {"EmptyClassName", R"({"className": ""})", "$.className: must not be empty"},
    {"NumberClassName", R"({"className": 7})", "$.className: expected a string, found number"},
    {"NullNamespace", R"({"className": "A", "nameSpace": null})",
     "$.nameSpace: expected a string, found null"},
    {"MisspeltKey", R"({"className": "A", "feilds": []})", "$.feilds: unknown key"},
    {"UsingsNotAnArray", R"({"className": "A", "usingNamespaces": "System"})",
     "$.usingNamespaces: expected an array of strings, found string"},
    {"InterfaceNotAString", R"({"className": "A", "superInterfaceName": ["I", true]})",
     "$.superInterfaceName[1]: expected a string, found boolean"},
    {"FieldsAnObject", R"({"className": "A", "fields": {"line": "int a;"}})",
     "$.fields: expected an array, found object"},
    {"FieldANumber", R"({"className": "A", "fields": ["int a;", 3]})",
     "$.fields[1]: expected a string or an object, found number"},
    {"FieldWithoutItsLine", R"({"className": "A", "fields": [{"attributes": []}]})",
     "$.fields[0].line: missing"},
    {"FieldWithAMethodKey", R"({"className": "A", "fields": [{"line": "int a;", "body": []}]})",
     "$.fields[0].body: unknown key"},
    {"AttributeNull", R"({"className": "A", "fields": [{"line": "int a;", "attributes": ["[X]", null]}]})",
     "$.fields[0].attributes[1]: expected a string, found null"},
    {"PropertyAnArray", R"({"className": "A", "properties": [["int A { get; }"]]})",
     "$.properties[0]: expected a string, found array"},
    {"MethodHeadANumber", R"({"className": "A", "methods": [{"head": 1}]})",
     "$.methods[0].head: expected a string, found number"},
    {"MethodBodyAString",
     R"json({"className": "A", "methods": ["void A()", {"head": "void B()", "body": "x();"}]})json",
     "$.methods[1].body: expected an array of strings, found string"},
};

class ClassDescriptionMalformedTest : public testing::TestWithParam<MalformedRow> {};

TEST_P(ClassDescriptionMalformedTest, IsAnErrorNamingThePath) {
    const engine::Result<ClassDescription> description = ClassDescription::Parse(GetParam().json);
    ASSERT_FALSE(description);
    // An exact comparison, so rewording an error in the parser means changing the table as well.
    EXPECT_EQ(description.ErrorMessage(), GetParam().error);
}

// The row name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Descriptions, ClassDescriptionMalformedTest, testing::ValuesIn(MalformedRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
