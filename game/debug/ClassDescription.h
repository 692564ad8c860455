#pragma once
// A class description for ClassMaker read from JSON, so that the classmaker tool can make a class from a
// file; every malformed part of the text is reported with its path ("$.fields[1].attributes[0]").
//
// The JSON is an object in which only "className" is required and every line is written as it stands:
//
//     {
//         "fileName": "Scripts/Data/Record.cs",
//         "nameSpace": "Game.Data",
//         "className": "Record",
//         "superClassName": "Base",
//         "superInterfaceName": ["IFirst", "ISecond"],
//         "usingNamespaces": ["System", "System.Collections.Generic"],
//         "fields": ["public int Id;", {"line": "public string Name;", "attributes": ["[SerializeField]"]}],
//         "properties": ["public int Count { get; set; }"],
//         "methods": ["public void Clear()", {"head": "public int Twice(int x)", "body": ["return 2 * x;"]}]
//     }
//
// "fileName" is where the class is written. An empty or absent "nameSpace" or "superClassName" means none.
// A field or method is its line alone or an object with the line and the lines that go with it. Unknown
// keys are errors, so that a misspelt key cannot silently drop a part of the class.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

struct ClassDescription {
    struct Field {
        std::string line;
        std::vector<std::string> attributes;
    };

    struct Method {
        std::string head;
        std::vector<std::string> body;
    };

    std::string fileName;
    std::string nameSpace;
    std::string className;
    std::string superClassName;
    std::vector<std::string> superInterfaceName;
    std::vector<std::string> usingNamespaces;
    std::vector<Field> fields;
    std::vector<std::string> properties;
    std::vector<Method> methods;

    static engine::Result<ClassDescription> Parse(std::string_view jsonText);

    // Makes this ClassMaker's current description.
    void Describe() const;
};
