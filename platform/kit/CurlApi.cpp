/*
 * Opens libcurl at run time and fills a table of function pointers by symbol name, then starts the
 * library's global state. The first call of curlApi() triggers the load; later calls hand out the
 * same table, or null. The outcome is kept either way, so a failed load is not tried again within
 * the process.
 */
#include "platform/kit/CurlApi.h"

#include "platform/os/SystemLibrary.h"

#include <string>
#include <type_traits>

namespace orvik::kit {

namespace {

struct Loaded {
    CurlApi api;
    bool complete = false;
    std::string error;
};

Loaded load() {
    // Static, so that the library object outlives this function: the pointers taken from it stay
    // in use afterwards.
    static os::SystemLibrary library("libcurl.so.4");
    Loaded loaded;
    if (!library.open()) {
        loaded.error = library.error();
        return loaded;
    }
    CurlApi& a = loaded.api;
    bool ok = true;
    auto take = [&](auto& slot, const char* name) {
        slot = library.symbol<std::remove_reference_t<decltype(slot)>>(name);
        // Only the first missing call is named; later ones are still looked up but leave the
        // message alone.
        if (slot == nullptr && ok) {
            ok = false;
            loaded.error = std::string("libcurl.so.4 lacks ") + name;
        }
    };
    take(a.global_init, "curl_global_init");
    take(a.easy_init, "curl_easy_init");
    take(a.easy_cleanup, "curl_easy_cleanup");
    take(a.easy_setopt, "curl_easy_setopt");
    take(a.easy_getinfo, "curl_easy_getinfo");
    take(a.slist_append, "curl_slist_append");
    take(a.slist_free_all, "curl_slist_free_all");
    take(a.multi_init, "curl_multi_init");
    take(a.multi_cleanup, "curl_multi_cleanup");
    take(a.multi_add_handle, "curl_multi_add_handle");
    take(a.multi_remove_handle, "curl_multi_remove_handle");
    take(a.multi_perform, "curl_multi_perform");
    take(a.multi_info_read, "curl_multi_info_read");
    take(a.multi_poll, "curl_multi_poll");
    take(a.multi_wakeup, "curl_multi_wakeup");
    // The test of ok comes first, since global_init is null when its own lookup failed.
    if (ok && a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        ok = false;
        loaded.error = "libcurl failed to start";
    }
    loaded.complete = ok;
    return loaded;
}

} // namespace

const CurlApi* curlApi(std::string* error) {
    // Built once, on the first exchange's thread; read-only afterwards.
    static const Loaded loaded = load();
    if (!loaded.complete && error != nullptr)
        *error = loaded.error;
    return loaded.complete ? &loaded.api : nullptr;
}

} // namespace orvik::kit
