#pragma once
// Writes the source text of one class declaration from a description whose every line the caller gives as
// finished text: a development tool, one description at a time, that nothing in the running game calls.
//
// The text, with T for a tab, for namespace "Game" with "using System;" and a line of each kind:
//
//     using System;
//
//     namespace Game
//     {
//     Tpublic class Record : Base,IFirst,ISecond
//     T{
//     TT#region Field
//     TT[attribute line]
//     TTfield line
//     TT#endregion
//     TT
//     TT
//     TT#region Property
//     TTproperty line
//     TT#endregion
//     TT
//     TT#region Method
//     TTmethod head
//     TT{
//     TTTbody line
//     TT}
//     TT#endregion
//     T}
//     }
//
// The empty line after the usings is there even without any. Without a namespace everything moves one tab
// to the left and its two lines are left out. Without a base class the head lists the interfaces alone
// after the colon ("public class Record : IFirst"), and with neither it is "public class Record". Every
// line ends with "\n". The classmaker tool reads descriptions from JSON (ClassDescription).

#include <map>
#include <string>
#include <vector>

#include "engine/core/Result.h"

class ClassMaker {
public:
    ClassMaker() = delete;

    // Drops the previous description. An empty nameSpace or superClassName means none.
    static void InitClassInfo(std::string fileName, std::string nameSpace, std::string className,
                              std::string superClassName);
    static void AddUsingNameSpace(std::string nameSpace);
    static void AddInterfaceName(std::string interfaceName);
    static void AddField(std::string fieldName);
    // Attributes of a field that is never added with AddField are not written.
    static void InsertFieldAttribute(const std::string& fieldName, std::string value);
    static void AddProperty(std::string propertyName);
    static void AddMethod(std::string methodName);
    static void InsertMethodContent(const std::string& methodName, std::string value);

    // The text of the current description; valid until the next call of Render or Create.
    static const std::string& Render();
    // Writes the text to the description's file as UTF-8 without a byte-order mark, replacing what was there.
    static engine::Result<void> Create();

private:
    struct ClassInfo {
        std::string fileName;
        std::string nameSpace;
        std::string className;
        std::string superClassName;
        std::vector<std::string> superInterfaceName;
        std::vector<std::string> usingNamespaces;
        std::vector<std::string> fields;
        std::map<std::string, std::vector<std::string>> fieldAttributes;
        std::vector<std::string> properties;
        std::vector<std::string> methods;
        std::map<std::string, std::vector<std::string>> methodConents;
    };

    static std::string ClassHead();
    static void AppendLine(const std::string& value);
    static void AppendLeftBrace();
    static void AppendRightBrace();

    static inline ClassInfo classInfo;
    static inline std::string sb;
    static inline int braceCount = 0;
};
