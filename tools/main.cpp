#include "Command.h"

#include <cstring>
#include <filesystem>
#include <iostream>

// The commands, one file each.
int runDump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runReindex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runMkdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runSeed(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

namespace {

const Command kCommands[] = {
    {"dump", "TABLE [--count | --structure]", runDump},
    {"check", "TABLE | FOLDER", runCheck},
    {"reindex", "TABLE", runReindex},
    {"mkdb", "FOLDER", runMkdb},
    {"seed", "FOLDER --customers N --issues M [--seed S] [--closed-percent P]", runSeed},
    {"report", "FOLDER ID --csv FILE", runReport},
};

void printUsage(std::ostream& to)
{
    to << "usage: bmtool COMMAND [ARGUMENTS]\n";
    for (const Command& c : kCommands)
        to << "  bmtool " << c.name << ' ' << c.usage << '\n';
}

int usage(std::ostream& err)
{
    printUsage(err);
    return kCommandUsage;
}

bool asksForHelp(const std::string& word) { return word == "--help" || word == "-h"; }

// A command that takes a table finds it also without its extension
// ("bmtool dump FOLDER/bccuser"), when no file of the name itself is there.
void completeTableName(const Command& c, std::vector<std::string>& args)
{
    if (args.empty() || std::strncmp(c.usage, "TABLE", 5) != 0)
        return;
    std::error_code ec;
    const std::filesystem::path named(args[0]);
    if (named.has_extension() || std::filesystem::exists(named, ec))
        return;
    for (const char* extension : {".dbf", ".DBF"})
        if (std::filesystem::is_regular_file(args[0] + extension, ec)) {
            args[0] += extension;
            return;
        }
}

// Every command takes its folder or table first. A name that begins with
// "-" is far more likely a mistyped option than a name, and a command
// would make or change files under it.
int runCommand(const Command& c, std::vector<std::string> args)
{
    for (const std::string& a : args)
        if (asksForHelp(a)) {
            std::cout << "usage: bmtool " << c.name << ' ' << c.usage << '\n';
            return kCommandDone;
        }
    if (!args.empty() && !args[0].empty() && args[0][0] == '-') {
        std::cerr << "bmtool " << c.name << ": a folder or table name may not begin with \"-\": " << args[0] << '\n'
                  << "usage: bmtool " << c.name << ' ' << c.usage << '\n';
        return kCommandUsage;
    }
    completeTableName(c, args);
    return c.run(args, std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage(std::cerr);
    if (asksForHelp(argv[1])) {
        printUsage(std::cout);
        return kCommandDone;
    }
    for (const Command& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0)
            return runCommand(c, std::vector<std::string>(argv + 2, argv + argc));
    std::cerr << "bmtool: unknown command " << argv[1] << '\n';
    return usage(std::cerr);
}
