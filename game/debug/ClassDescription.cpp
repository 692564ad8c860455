/*
 * Reads JSON text into a ClassDescription and replays a description into ClassMaker. Parse first
 * has the text parsed as JSON, then Read walks the root object through small typed readers, which
 * are given the path of what they read for use in messages. The first problem throws Malformed,
 * which Parse turns into an error result, so a caller gets either a whole description or one
 * message. Describe is a separate step that replaces ClassMaker's shared state.
 */
#include "game/debug/ClassDescription.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

#include "engine/json/JsonRecords.h"
#include "game/debug/ClassMaker.h"

namespace {

using nlohmann::json;

// Thrown only inside this file, where it unwinds the nested readers to Parse.
struct Malformed {
    std::string message;
};

// Being noreturn, it lets the readers go on after a failed check without an else. The path
// "$.className" with the problem "missing" gives "$.className: missing".
[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw Malformed{path + ": " + problem};
}

std::string Found(const json& value) {
    return std::string(", found ") + value.type_name();
}

std::string Item(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

void CheckKeys(const json& object, const std::string& path, std::initializer_list<std::string_view> known) {
    for (const auto& item : object.items())
        if (std::find(known.begin(), known.end(), item.key()) == known.end())
            Fail(path + "." + item.key(), "unknown key");
}

// Null means the key is absent. A key whose value is JSON null is still found, so "nameSpace":
// null ends in "expected a string, found null". The pointer refers into the object and lives no
// longer than it.
const json* Member(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::string Text(const json& value, const std::string& path) {
    if (!value.is_string()) Fail(path, "expected a string" + Found(value));
    return value.get<std::string>();
}

// An absent key and an empty string give the same result, but a value of another type is still an
// error.
std::string OptionalText(const json& object, const std::string& path, const char* key) {
    const json* value = Member(object, key);
    return value ? Text(*value, path + "." + key) : std::string();
}

std::string RequiredText(const json& object, const std::string& path, const char* key) {
    const json* value = Member(object, key);
    if (!value) Fail(path + "." + key, "missing");
    return Text(*value, path + "." + key);
}

std::vector<std::string> Lines(const json& object, const std::string& path, const char* key) {
    const json* value = Member(object, key);
    // An absent key counts as an empty list.
    if (!value) return {};
    const std::string here = path + "." + key;
    if (!value->is_array()) Fail(here, "expected an array of strings" + Found(*value));
    std::vector<std::string> lines;
    // The index goes into the path, so a number as second property is reported as
    // "$.properties[1]: expected a string, found number".
    for (std::size_t i = 0; i < value->size(); ++i) lines.push_back(Text((*value)[i], Item(here, i)));
    return lines;
}

// A field or method: its line alone, or an object with the line under lineKey and more lines under
// linesKey.
template <class Entry>
std::vector<Entry> Entries(const json& object, const std::string& path, const char* key, const char* lineKey,
                           const char* linesKey) {
    const json* value = Member(object, key);
    if (!value) return {};
    const std::string here = path + "." + key;
    if (!value->is_array()) Fail(here, "expected an array" + Found(*value));
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < value->size(); ++i) {
        const json& entry = (*value)[i];
        const std::string at = Item(here, i);
        if (entry.is_string()) {
            // Braces fill the entry's members in order, which lets one template serve both Field
            // and Method: the line or head must stay the first member and the list the second.
            entries.push_back({entry.get<std::string>(), {}});
        } else if (entry.is_object()) {
            // The two allowed keys depend on the kind of entry, so "body" in a field fails as
            // "$.fields[0].body: unknown key".
            CheckKeys(entry, at, {lineKey, linesKey});
            entries.push_back({RequiredText(entry, at, lineKey), Lines(entry, at, linesKey)});
        } else {
            Fail(at, "expected a string or an object" + Found(entry));
        }
    }
    return entries;
}

ClassDescription Read(const json& root) {
    const std::string path = "$";
    if (!root.is_object()) Fail(path, "expected an object" + Found(root));
    // Checked before anything is read, so a misspelt "className" is reported as an unknown key
    // rather than as a missing one. A newly supported key must be added to this list too.
    CheckKeys(root, path,
              {"fileName", "nameSpace", "className", "superClassName", "superInterfaceName",
               "usingNamespaces", "fields", "properties", "methods"});
    ClassDescription description;
    description.fileName = OptionalText(root, path, "fileName");
    description.nameSpace = OptionalText(root, path, "nameSpace");
    description.className = RequiredText(root, path, "className");
    // RequiredText accepts an empty string, so emptiness needs its own test.
    if (description.className.empty()) Fail(path + ".className", "must not be empty");
    description.superClassName = OptionalText(root, path, "superClassName");
    description.superInterfaceName = Lines(root, path, "superInterfaceName");
    description.usingNamespaces = Lines(root, path, "usingNamespaces");
    description.fields = Entries<ClassDescription::Field>(root, path, "fields", "line", "attributes");
    description.properties = Lines(root, path, "properties");
    description.methods = Entries<ClassDescription::Method>(root, path, "methods", "head", "body");
    return description;
}

}  // namespace

engine::Result<ClassDescription> ClassDescription::Parse(std::string_view jsonText) {
    engine::Result<json> root = engine::JsonRecords::ParseRecord<json>(jsonText);
    // Text that is not valid JSON ends here, before any path exists to report.
    if (!root) return engine::Error{root.ErrorMessage()};
    try {
        return Read(root.Value());
    } catch (const Malformed& malformed) {
        return engine::Error{malformed.message};
    }
}

void ClassDescription::Describe() const {
    // Must come first, since it discards whatever was described before.
    ClassMaker::InitClassInfo(fileName, nameSpace, className, superClassName);
    for (const std::string& name : usingNamespaces) ClassMaker::AddUsingNameSpace(name);
    for (const std::string& name : superInterfaceName) ClassMaker::AddInterfaceName(name);
    for (const Field& field : fields) {
        // The field's own line is the key under which ClassMaker files its attributes, so the same
        // text is passed to both calls.
        ClassMaker::AddField(field.line);
        for (const std::string& attribute : field.attributes)
            ClassMaker::InsertFieldAttribute(field.line, attribute);
    }
    for (const std::string& property : properties) ClassMaker::AddProperty(property);
    for (const Method& method : methods) {
        ClassMaker::AddMethod(method.head);
        // Body lines are appended one at a time and keep the order of the JSON array.
        for (const std::string& line : method.body) ClassMaker::InsertMethodContent(method.head, line);
    }
}
