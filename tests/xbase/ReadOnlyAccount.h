#pragma once

#include "xbase/Env.h"

#include <string>

// The files as an account sees them that may read the table but not write
// it.
class ReadOnlyAccount final : public xbase::EnvWrapper {
public:
    ReadOnlyAccount() : EnvWrapper(Env::standard()) {}
    xbase::Status open(const std::string& path, OpenMode mode, std::unique_ptr<xbase::File>* out) override
    {
        if (mode != OpenMode::ReadOnly)
            return xbase::Status::ioError("cannot open " + path + ": Permission denied");
        return EnvWrapper::open(path, mode, out);
    }
};
