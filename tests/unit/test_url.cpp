// Addresses: the origin of the page, the external schemes, mail addresses for the desktop.
#include <gtest/gtest.h>

#include "host/url/external_address.hpp"
#include "host/url/origin.hpp"

namespace ov {
namespace {

// An origin is the scheme, the host and a port if one is written, with scheme and host in lower
// case. Addresses without a host, and text that is no address, give an empty string.
TEST(OriginOf, ReducesAPageAddressToItsOrigin) {
    const std::pair<const char*, const char*> cases[] = {
        {"app://localhost/index.html", "app://localhost"},
        {"app://localhost", "app://localhost"},
        {"APP://LocalHost/x#y", "app://localhost"},
        {"https://example.com:8443/a?b", "https://example.com:8443"},
        {"about:blank", ""},
        {"not a url", ""},
    };
    for (const auto& [url, origin] : cases) EXPECT_EQ(origin_of(url), origin) << url;
}

// Schemes match in any case, but from the very first character, so a leading space disqualifies.
// Web addresses also need both slashes, which is why http:/x fails.
TEST(ExternalAddress, OneRuleForWebMailAndTelephone) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/a", true},
        {"HTTP://EXAMPLE.COM", true},
        {"mailto:a@b.cz", true},
        {"tel:+420123", true},
        {"http:/x", false},
        {" https://x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"app://localhost/index.html", false},
    };
    for (const auto& [url, external] : cases) EXPECT_EQ(is_external_address(url), external) << url;
}

// Parameter names are compared whole, without case and after percent-decoding: %61ttach is attach,
// while attached is another name and stays. If no parameter is left, the question mark goes too. A
// # does not end the query here, so a parameter behind one is still found, and #part disappears
// with the value it follows.
TEST(AddressForDesktop, MailAddressesLoseTheirAttachments) {
    const std::pair<const char*, const char*> cases[] = {
        {"mailto:a@b.cz", "mailto:a@b.cz"},
        {"mailto:a@b.cz?subject=Hi&body=x", "mailto:a@b.cz?subject=Hi&body=x"},
        {"mailto:a@b.cz?attach=/etc/passwd", "mailto:a@b.cz"},
        {"mailto:a@b.cz?subject=Hi&attachment=%2Fhome%2Fu%2F.ssh%2Fid_rsa&body=x",
         "mailto:a@b.cz?subject=Hi&body=x"},
        {"MAILTO:a@b.cz?ATTACH=/a&Attachment=/b&cc=c@d.cz", "MAILTO:a@b.cz?cc=c@d.cz"},
        {"mailto:a@b.cz?%61ttach=/etc/passwd", "mailto:a@b.cz"},
        {"mailto:a@b.cz?attached=yes", "mailto:a@b.cz?attached=yes"},
        {"mailto:a@b.cz?attach=/a#part", "mailto:a@b.cz"},
        {"mailto:a@b.cz?su#bject;x&attach=/etc/passwd", "mailto:a@b.cz?su#bject;x"},
        {"https://example.com/?attach=x", "https://example.com/?attach=x"},
    };
    for (const auto& [url, sent] : cases) EXPECT_EQ(address_for_desktop(url), sent) << url;
}

}  // namespace
}  // namespace ov
