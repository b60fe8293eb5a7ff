#pragma once

#include "support/TestFolders.h"

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace orvik::test {

// Switches the numeric C locale of the process to one that writes a comma as decimal
// separator, as some hosts do, and back on destruction. Uses an installed locale when
// there is one, else compiles a small one into a temporary folder when the locale tools
// are present. active() is false when neither works; the test then skips.
class ScopedCommaLocale {
public:
    ScopedCommaLocale() {
        previous_ = std::setlocale(LC_NUMERIC, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8",
                                 "ru_RU.UTF-8", "de_DE", "fr_FR"})
            if (tryLocale(name))
                return;
        folder_ = std::make_unique<TempFolder>();
        std::filesystem::path source = folder_->path() / "comma.src";
        {
            std::ofstream out(source);
            out << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\n"
                   "END LC_NUMERIC\n";
            for (const char* category : {"LC_CTYPE", "LC_COLLATE", "LC_MONETARY", "LC_TIME", "LC_MESSAGES"})
                out << category << "\ncopy \"POSIX\"\nEND " << category << "\n";
        }
        // localedef warns about the categories left out and exits non-zero; what counts is
        // whether the numeric part was written.
        std::string command = "localedef -i '" + source.string() + "' -f ANSI_X3.4-1968 '"
            + (folder_->path() / "comma").string() + "' >/dev/null 2>&1";
        (void)std::system(command.c_str());
        if (!std::filesystem::exists(folder_->path() / "comma" / "LC_NUMERIC"))
            return;
        setenv("LOCPATH", folder_->path().c_str(), 1);
        locpathSet_ = true;
        tryLocale("comma");
    }

    ~ScopedCommaLocale() {
        std::setlocale(LC_NUMERIC, previous_.c_str());
        if (locpathSet_)
            unsetenv("LOCPATH");
    }

    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    bool active() const { return active_; }

private:
    bool tryLocale(const char* name) {
        if (std::setlocale(LC_NUMERIC, name) == nullptr)
            return false;
        if (std::string(std::localeconv()->decimal_point) == ",") {
            active_ = true;
            return true;
        }
        std::setlocale(LC_NUMERIC, previous_.c_str());
        return false;
    }

    std::string previous_;
    std::unique_ptr<TempFolder> folder_;
    bool locpathSet_ = false;
    bool active_ = false;
};

} // namespace orvik::test
