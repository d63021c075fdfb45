// libcurl is opened at the first transfer instead of being linked: it brings some twenty-five libraries (TLS,
// Kerberos, LDAP, SSH, ...) that every start would load and relocate, though many runs never reach a server.
// Each curl function the program calls is defined here and goes to the library's own, found once. Without the
// library the calls fail as curl's own do (no handle, an error code), so transfers end as connection errors.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>
#include <string>

#include "engine/core/LateLibrary.h"

namespace {

engine::LateLibrary& Curl() {
    static engine::LateLibrary lib("libcurl.so.4", "libcurl4");
    return lib;
}

void* Symbol(const char* name) { return Curl().Symbol(name); }

}  // namespace

// Each function: curl's own when there is one, else `fallback`.
#define TUNEWAY_CURL_CALL(Ret, name, params, args, fallback)                     \
    extern "C" Ret name params {                                                  \
        static const auto fn = reinterpret_cast<decltype(&name)>(Symbol(#name));  \
        if (!fn) return fallback;                                                 \
        return fn args;                                                           \
    }

TUNEWAY_CURL_CALL(CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
TUNEWAY_CURL_CALL(CURL*, curl_easy_init, (void), (), nullptr)
TUNEWAY_CURL_CALL(CURLcode, curl_easy_perform, (CURL * curl), (curl), CURLE_FAILED_INIT)
TUNEWAY_CURL_CALL(void, curl_easy_cleanup, (CURL * curl), (curl), void())
TUNEWAY_CURL_CALL(void, curl_free, (void* p), (p), void())
TUNEWAY_CURL_CALL(curl_slist*, curl_slist_append, (curl_slist * list, const char* data), (list, data), nullptr)
TUNEWAY_CURL_CALL(void, curl_slist_free_all, (curl_slist * list), (list), void())
TUNEWAY_CURL_CALL(curl_mime*, curl_mime_init, (CURL * easy), (easy), nullptr)
TUNEWAY_CURL_CALL(curl_mimepart*, curl_mime_addpart, (curl_mime * mime), (mime), nullptr)
TUNEWAY_CURL_CALL(CURLcode, curl_mime_name, (curl_mimepart * part, const char* name), (part, name), CURLE_FAILED_INIT)
TUNEWAY_CURL_CALL(CURLcode, curl_mime_data, (curl_mimepart * part, const char* data, size_t size), (part, data, size),
                  CURLE_FAILED_INIT)
TUNEWAY_CURL_CALL(CURLcode, curl_mime_type, (curl_mimepart * part, const char* type), (part, type), CURLE_FAILED_INIT)
TUNEWAY_CURL_CALL(CURLcode, curl_mime_filename, (curl_mimepart * part, const char* file), (part, file), CURLE_FAILED_INIT)
TUNEWAY_CURL_CALL(void, curl_mime_free, (curl_mime * mime), (mime), void())
TUNEWAY_CURL_CALL(CURLU*, curl_url, (void), (), nullptr)
TUNEWAY_CURL_CALL(void, curl_url_cleanup, (CURLU * handle), (handle), void())
TUNEWAY_CURL_CALL(CURLUcode, curl_url_get, (CURLU * handle, CURLUPart what, char** part, unsigned int flags),
                  (handle, what, part, flags), CURLUE_BAD_HANDLE)
TUNEWAY_CURL_CALL(CURLUcode, curl_url_set, (CURLU * handle, CURLUPart what, const char* part, unsigned int flags),
                  (handle, what, part, flags), CURLUE_BAD_HANDLE)

#undef TUNEWAY_CURL_CALL

extern "C" const char* curl_easy_strerror(CURLcode code) {
    static const auto fn = reinterpret_cast<decltype(&curl_easy_strerror)>(Symbol("curl_easy_strerror"));
    return fn ? fn(code) : Curl().failure().c_str();
}

// curl declares these with an enum before the "...": its values pass as int, which va_start takes as is.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// The option's number says what its one argument is (curl's CURLOPTTYPE ranges).
extern "C" CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    static const auto fn = reinterpret_cast<decltype(&curl_easy_setopt)>(Symbol("curl_easy_setopt"));
    if (!fn) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT) code = fn(curl, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT) code = fn(curl, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T) code = fn(curl, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB) code = fn(curl, option, va_arg(args, curl_off_t));
    else code = fn(curl, option, va_arg(args, void*));
    va_end(args);
    return code;
}

// Every kind of information is answered through a pointer.
extern "C" CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    static const auto fn = reinterpret_cast<decltype(&curl_easy_getinfo)>(Symbol("curl_easy_getinfo"));
    if (!fn) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return fn(curl, info, out);
}
