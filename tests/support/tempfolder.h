#pragma once

#include <filesystem>

// A fresh folder under the system's temporary folder, removed with everything in it at the end of
// the test. Standard C++ only, so that the Qt-free test programs need no QTemporaryDir.
namespace dalcor::test {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // False when no folder could be made; path() is then empty.
    bool isValid() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace dalcor::test
