/*
 * Turns a table's name into the path of its sealed resource and opens that resource into JSON
 * text, which the Load templates parse into rows.
 */
#include "game/localization/XlsxJsonStructureLoader.h"

#include <algorithm>
#include <memory>

#include "game/net/Utils.h"
#include "game/resources/ResourceManager.h"
#include "game/resources/TextAsset.h"

engine::Result<std::string> XlsxJsonStructureLoader::ResourcePath(std::string_view fileName) {
    // The path is worked out anew at each load, so the resource is found only if sealing the same
    // doubled name gives the same text each time.
    std::string twice = std::string(fileName) + std::string(fileName);
    engine::Result<std::string> sealed = CoreUtils::Utils::AESEncrypt(twice);
    if (!sealed) return engine::Error{"table " + std::string(fileName) + ": " + sealed.ErrorMessage()};
    std::string name = std::move(sealed).Value();
    std::replace(name.begin(), name.end(), '/', 'a');
    return "Jsons\\" + name;
}

std::string XlsxJsonStructureLoader::TableName(std::string_view qualifiedName) {
    // The last "::" counts, so "A::B::Row" gives "Row"; a name without one is kept whole.
    std::size_t colons = qualifiedName.rfind("::");
    return std::string(colons == std::string_view::npos ? qualifiedName : qualifiedName.substr(colons + 2));
}

engine::Result<std::string> XlsxJsonStructureLoader::ReadTable(const std::string& path) {
    std::shared_ptr<TextAsset> text = ResourceManager::LoadResource<TextAsset>(path, false, false);
    if (!text) return engine::Error{path + ": was not found"};
    engine::Result<std::string> json = CoreUtils::Utils::AESDecrypt(text->Text);
    if (!json) return engine::Error{path + ": " + json.ErrorMessage()};
    return json;
}
