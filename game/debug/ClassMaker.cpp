/*
 * Builds the source text of one C# class from parts handed over one at a time. InitClassInfo
 * starts a description, the Add and Insert calls fill the shared classInfo, Render lays it out in
 * sb, and Create renders and writes the result to the file. Attributes and method bodies are
 * looked up by the text of their field or method, while separate lists keep the printing order.
 * braceCount holds the current indent, and Render's braces must balance to bring it back to where
 * it began.
 */
#include "game/debug/ClassMaker.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <utility>

void ClassMaker::InitClassInfo(std::string fileName, std::string nameSpace, std::string className,
                               std::string superClassName) {
    classInfo = ClassInfo{};
    classInfo.fileName = std::move(fileName);
    classInfo.nameSpace = std::move(nameSpace);
    classInfo.className = std::move(className);
    classInfo.superClassName = std::move(superClassName);
}

void ClassMaker::AddUsingNameSpace(std::string nameSpace) {
    classInfo.usingNamespaces.push_back(std::move(nameSpace));
}

void ClassMaker::AddInterfaceName(std::string interfaceName) {
    classInfo.superInterfaceName.push_back(std::move(interfaceName));
}

void ClassMaker::AddField(std::string fieldName) {
    // Gives the field an entry even without attributes, because Render looks it up with at(),
    // which throws for a missing key. It must run before the move below empties the name.
    classInfo.fieldAttributes.try_emplace(fieldName);
    classInfo.fields.push_back(std::move(fieldName));
}

void ClassMaker::InsertFieldAttribute(const std::string& fieldName, std::string value) {
    // Creates the entry if the field was not added; such attributes are kept but not printed until
    // the field is, as Render walks the list of fields.
    classInfo.fieldAttributes[fieldName].push_back(std::move(value));
}

void ClassMaker::AddProperty(std::string propertyName) {
    classInfo.properties.push_back(std::move(propertyName));
}

void ClassMaker::AddMethod(std::string methodName) {
    // As with fields, the entry must exist for Render and be made before the name is moved away.
    classInfo.methodConents.try_emplace(methodName);
    classInfo.methods.push_back(std::move(methodName));
}

void ClassMaker::InsertMethodContent(const std::string& methodName, std::string value) {
    classInfo.methodConents[methodName].push_back(std::move(value));
}

// The returned reference is to the shared buffer, so the next Render overwrites its text.
const std::string& ClassMaker::Render() {
    sb.clear();
    for (const std::string& nameSpace : classInfo.usingNamespaces) sb += "using " + nameSpace + ";\n";
    AppendLine("");

    const bool inNameSpace = !classInfo.nameSpace.empty();
    // The namespace adds one level: members stand two tabs deep inside it and one tab deep without
    // it.
    if (inNameSpace) {
        AppendLine("namespace " + classInfo.nameSpace);
        AppendLeftBrace();
    }
    AppendLine(ClassHead());
    AppendLeftBrace();

    AppendLine("#region Field");
    for (const std::string& field : classInfo.fields) {
        for (const std::string& attribute : classInfo.fieldAttributes.at(field)) AppendLine(attribute);
        AppendLine(field);
    }
    AppendLine("#endregion");
    AppendLine("");
    AppendLine("");

    AppendLine("#region Property");
    for (const std::string& property : classInfo.properties) AppendLine(property);
    AppendLine("#endregion");
    AppendLine("");

    AppendLine("#region Method");
    for (const std::string& method : classInfo.methods) {
        AppendLine(method);
        AppendLeftBrace();
        // Body lines get the indent of the method's inside; any deeper nesting must be in the line
        // itself.
        for (const std::string& line : classInfo.methodConents.at(method)) AppendLine(line);
        AppendRightBrace();
    }
    AppendLine("#endregion");

    AppendRightBrace();
    if (inNameSpace) AppendRightBrace();
    return sb;
}

engine::Result<void> ClassMaker::Create() {
    Render();
    // An existing file is replaced, and binary mode keeps the line ends as "\n" on any platform.
    std::ofstream file(classInfo.fileName, std::ios::binary | std::ios::trunc);
    if (!file)
        return engine::Error{"cannot open " + classInfo.fileName + " for writing: " + std::strerror(errno)};
    file << sb;
    // Closing flushes the buffer, so a late write error, such as a full disk, shows in the test
    // that follows.
    file.close();
    if (!file) return engine::Error{"cannot write " + classInfo.fileName + ": " + std::strerror(errno)};
    return {};
}

std::string ClassMaker::ClassHead() {
    std::vector<std::string> bases;
    // The superclass goes before the interfaces, as C# requires: Record with Base, IFirst and
    // ISecond gives "public class Record : Base,IFirst,ISecond".
    if (!classInfo.superClassName.empty()) bases.push_back(classInfo.superClassName);
    bases.insert(bases.end(), classInfo.superInterfaceName.begin(), classInfo.superInterfaceName.end());

    std::string head = "public class " + classInfo.className;
    for (std::size_t i = 0; i < bases.size(); ++i) head += (i == 0 ? " : " : ",") + bases[i];
    return head;
}

void ClassMaker::AppendLine(const std::string& value) {
    sb.append(braceCount, '\t');
    sb += value;
    sb += '\n';
}

void ClassMaker::AppendLeftBrace() {
    AppendLine("{");
    ++braceCount;
}

void ClassMaker::AppendRightBrace() {
    // Lowered before the brace is written, so that it lines up with its opening brace, which was
    // written before the indent rose.
    --braceCount;
    AppendLine("}");
}
