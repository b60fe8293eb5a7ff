/*
 * Runs the credential functions against a store in temporary folders, then checks which web
 * addresses may be opened. Both credential tests create ScopedKnownFolders first, because the
 * store's path follows PROGRAMDATA and would otherwise lead into the user's own data. Success is
 * reported as 0 and a missing entry as its own code, so the tests compare codes before they look
 * at the secret.
 */
#include "platform/os/Credentials.h"
#include "platform/os/Environment.h"
#include "platform/os/WebBrowser.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace orvik::os {
namespace {

TEST(OsCredentials, StoreReadReplaceAndDelete) {
    test::ScopedKnownFolders folders;
    GenericCredential read;
    EXPECT_EQ(readGenericCredential("com.tolvar.orvik.nn/me", read), kCredentialNotFound);
    EXPECT_EQ(deleteGenericCredential("com.tolvar.orvik.nn/me"), kCredentialNotFound);

    // The explicit length of 26 carries the NUL into the string; built from the pointer alone it
    // would end after 21 characters. A store that splits on line breaks or stops at a NUL fails
    // the comparison below.
    const std::string awkward("line\nbreak and space \0 nul", 26);
    ASSERT_EQ(writeGenericCredential("com.tolvar.orvik.nn/me", "me", awkward), 0);
    ASSERT_EQ(writeGenericCredential("other/target", "you", "second"), 0);
    ASSERT_EQ(readGenericCredential("com.tolvar.orvik.nn/me", read), 0);
    EXPECT_EQ(read.userName, "me");
    EXPECT_EQ(read.secret, awkward);

    ASSERT_EQ(writeGenericCredential("com.tolvar.orvik.nn/me", "me", "replaced"), 0);
    ASSERT_EQ(readGenericCredential("com.tolvar.orvik.nn/me", read), 0);
    EXPECT_EQ(read.secret, "replaced");

    const std::string store = credentialStorePath();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(store.rfind(folders.programData().string(), 0), 0u);
    struct stat info {};
    ASSERT_EQ(stat(store.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(store.substr(0, store.rfind('/')).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    EXPECT_EQ(deleteGenericCredential("com.tolvar.orvik.nn/me"), 0);
    EXPECT_EQ(readGenericCredential("com.tolvar.orvik.nn/me", read), kCredentialNotFound);
    ASSERT_EQ(readGenericCredential("other/target", read), 0);
    EXPECT_EQ(read.secret, "second");
    EXPECT_FALSE(systemErrorText(kCredentialNotFound).empty());
    EXPECT_FALSE(systemErrorText(EACCES).empty());
}

TEST(OsCredentials, WithoutAFolderNothingIsStored) {
    test::ScopedKnownFolders folders;
    const std::string home = getEnvironment("HOME");
    // An unset variable and an empty one read alike as text, so the flag decides whether there is
    // anything to put back. The checks up to that point are EXPECT, since a failed ASSERT would
    // return with HOME still unset.
    const bool xdgSet = hasEnvironment("XDG_DATA_HOME");
    const std::string xdg = getEnvironment("XDG_DATA_HOME");
    unsetEnvironment("PROGRAMDATA");
    unsetEnvironment("XDG_DATA_HOME");
    unsetEnvironment("HOME");
    EXPECT_EQ(credentialStorePath(), "");
    EXPECT_EQ(writeGenericCredential("t", "u", "s"), kCredentialNoStore);
    GenericCredential read;
    EXPECT_NE(readGenericCredential("t", read), 0);
    setEnvironment("HOME", home);
    if (xdgSet)
        setEnvironment("XDG_DATA_HOME", xdg);
}

TEST(OsWebBrowser, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme matches in either case, but it is not enough alone: a host must follow, without a
    // space or line break.
    const Case cases[] = {
        {"https://tolvar.example/orvik", true}, {"http://tolvar.example", true},
        {"file:///etc/passwd", false},          {"/usr/bin/xterm", false},
        {"https://", false},                    {"https://a b", false},
        {"https://a\nb", false},                {"javascript:alert(1)", false},
        {"HTTPS://upper.example", true},       {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOpenableWebAddress(c.url), c.openable) << c.url;
    EXPECT_FALSE(openWebAddress("file:///etc/passwd"));
}

} // namespace
} // namespace orvik::os
