// The data tables read through XlsxJsonStructureLoader (sounds, event codes): byte 0 picks the table, the
// rest is its JSON, sealed into the package as the build seals it. Errors must name the table's resource.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzPackage.h"
#include "fuzz/FuzzTarget.h"
#include "game/audio/SoundInfo.h"
#include "game/localization/XlsxJsonStructureLoader.h"
#include "game/platform/EventInfo.h"

namespace {

template <class Row>
void LoadTable(std::string_view json) {
    const std::string name = XlsxJsonStructureLoader::TableName(ClassName<Row>());
    engine::Result<std::string> path = XlsxJsonStructureLoader::ResourcePath(name);
    engine::Result<std::string> sealed = CoreUtils::Utils::AESEncrypt(json);
    if (!path || !sealed) std::abort();
    std::string file = path.Value();
    std::replace(file.begin(), file.end(), '\\', '/');
    FuzzPackage::Instance().Write(file + ".txt", sealed.Value());
    engine::Result<std::vector<Row>> rows = XlsxJsonStructureLoader::Load<Row>();
    if (!rows && rows.ErrorMessage().find(path.Value()) == std::string::npos) std::abort();
    if (rows)
        for (const Row& row : rows.Value()) static_cast<void>(row.Clone());
}

}  // namespace

FUZZ_TARGET(TableFuzz) {
    FuzzPackage::Instance();
    const FuzzInput input(data, size);
    if (input.Choice(2) == 0)
        LoadTable<XlsxInfo::SoundInfo>(input.AfterChoice());
    else
        LoadTable<XlsxInfo::EventInfo>(input.AfterChoice());
    return 0;
}
