#pragma once

#include "xbase/IndexTag.h"

#include <optional>
#include <string>
#include <vector>

// The tags the schema gives a table file of this name (a table of a database
// folder, or the report column catalogue of the program folder), as its
// template carries them; nothing for a table that is not one of ours.
std::optional<std::vector<xbase::TagDefinition>> schemaTags(const std::string& path);
