#include "platform/data_files.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// The build names the installed data folder relative to the installed executable's folder.
#ifndef TIDEWATER_DATA_FROM_BIN
#define TIDEWATER_DATA_FROM_BIN "../share/games/tidewater"
#endif

namespace {

std::string installedOverride;

bool IsFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

std::string InstalledDataFolder()
{
    if (!installedOverride.empty())
        return installedOverride;
    // The kernel's link names the running executable with every symbolic link resolved, so a link to the game
    // placed elsewhere still leads to the real install.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return {};
    return (exe.parent_path() / TIDEWATER_DATA_FROM_BIN).lexically_normal().string();
}

void SetInstalledDataFolder(const std::string& folder)
{
    installedOverride = folder;
}

std::vector<std::string> DataCandidates(const std::string& name)
{
    std::vector<std::string> places{"data/" + name};
    const std::string installed = InstalledDataFolder();
    if (!installed.empty())
        places.push_back((fs::path(installed) / name).string());
    return places;
}

std::string DataPath(const std::string& name)
{
    const std::vector<std::string> places = DataCandidates(name);
    for (const std::string& p : places)
        if (IsFile(p))
            return p;
    return places.front();
}

bool DataFileFound(const std::string& name)
{
    return IsFile(DataPath(name));
}
