#include "platform/data/Base64.h"

#include <glib.h>

namespace platform::Base64 {

namespace {

bool inAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

std::string Encode(const std::string& bytes) {
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    std::string out = encoded;
    g_free(encoded);
    return out;
}

std::string Decode(const std::string& text) {
    // GLib reads whole groups of four and takes "=" as padding wherever it
    // stands: the text goes to it as the alphabet's characters alone, padded
    // again to whole groups. A single character left over holds no byte.
    std::string clean;
    clean.reserve(text.size() + 2);
    for (const char c : text) {
        if (inAlphabet(c)) {
            clean += c;
        }
    }
    switch (clean.size() % 4) {
        case 1:
            clean.pop_back();
            break;
        case 2:
            clean += "==";
            break;
        case 3:
            clean += '=';
            break;
        default:
            break;
    }
    gsize length = 0;
    guchar* decoded = g_base64_decode(clean.c_str(), &length);
    std::string out(reinterpret_cast<const char*>(decoded), length);
    g_free(decoded);
    return out;
}

}  // namespace platform::Base64
