#pragma once
// Deleters that let std::unique_ptr own libzip's archive and source handles.

#include <zip.h>

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

struct ZipSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
