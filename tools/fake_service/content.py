"""Documents the fake service hands out: the configuration document, the update feed with its
signed download, and the IP-lookup answers."""

import base64
import email.utils
import gzip
import html
import io
import os
import tarfile
import time
from xml.sax.saxutils import escape, quoteattr

from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric.ed25519 import Ed25519PrivateKey

import make_pki

APP_SECTION = "macos"


def config_document(*, api_domains, mtls_domains, tracking_domains, appcast_url, update_version, download_page,
                    web_base, help_base, auto_registration=True):
    """The main configuration document: shared members at the root, the app section with two
    A/B branches. Each branch replaces the app section with an empty one so the expansion ends."""
    return {
        "is_auto_registration": auto_registration,
        "is_promo_code_enabled": False,
        "api_domains": list(api_domains),
        "api_domains_mtls": list(mtls_domains),
        "tracking_domains": list(tracking_domains),
        "in_app_update": {
            "type": "regular",
            "link": download_page,
            "app_cast_link": appcast_url,
            "app_version": update_version,
        },
        "links": {
            "email_support": "support@tanvex.test",
            "telegram": web_base + "/web/telegram",
            "web_login": web_base + "/web/login",
            "twitter": web_base + "/web/twitter",
            "web_support": help_base + "/web/support",
            # The other editions' download pages (the other-platforms screen); no television one,
            # so that edition stays hidden.
            "ios_download_link": web_base + "/web/download/ios",
            "android_download_link": web_base + "/web/download/android",
            "windows_download_link": web_base + "/web/download/windows",
            "macos_download_link": web_base + "/web/download/macos",
            "macos_intel_download_link": web_base + "/web/download/macos-intel",
            # The invite page the share screen links to; the app adds the referral parameters
            # after the page's own.
            "share": web_base + "/web/invite?campaign=friends",
        },
        "metric_params": {"config_source": "fake_service"},
        "banners": banners(web_base),
        # Two entries below the side menu's rows: a plain one that opens support, and one with
        # colours of its own (a gradient) that opens a web page and reports its click.
        "menu_extra_options": [
            {"text": {"en": "Contact support", "zh": "联系客服"}, "style": "menu_standard", "action": "support"},
            {
                "text": {"en": "Get the promo", "zh": "领取优惠"},
                "style": {"bg": "horizontal(#FFFA3B1E, #FFFF5101)", "tint": "#FFFFFFFF"},
                "action": "web(" + web_base + "/web/promo)",
                "metric": "menu_promo_click",
            },
        ],
        APP_SECTION: {
            "split": [
                {"id": "fake-a", "weight": 50, "metric_params": {"cohort": "a"}, APP_SECTION: {}},
                {"id": "fake-b", "weight": 50, "metric_params": {"cohort": "b"}, APP_SECTION: {}},
            ],
        },
        "release": {"is_promo_code_enabled": True},
    }


# The picture of the image banner, served by the update host at /web/banner.svg: 328 x 96, the
# theme's dark panel with an accent stripe and a line of text. Colours in SVG's own #RRGGBB form
# (with fill-opacity): renderers that take no eight-digit form, Qt's among them, paint those black.
BANNER_SVG = (
    '<svg xmlns="http://www.w3.org/2000/svg" width="656" height="192" viewBox="0 0 328 96">'
    '<rect width="328" height="96" fill="#2E3038"/>'
    '<rect width="8" height="96" fill="#FA3B1E"/>'
    '<circle cx="280" cy="48" r="30" fill="#FA3B1E" fill-opacity="0.35"/>'
    '<circle cx="280" cy="48" r="18" fill="#FA3B1E"/>'
    '<text x="28" y="44" font-family="Inter, sans-serif" font-size="18" font-weight="600" fill="#FFFFFF">'
    'Protected</text>'
    '<text x="28" y="68" font-family="Inter, sans-serif" font-size="13" fill="#FFFFFF" fill-opacity="0.65">'
    'Your connection is private</text>'
    '</svg>\n')


def banners(web_base):
    """The remote banners: a text banner while not connected, a picture while connected."""
    return [
        {
            "type": "info",
            "action": "share",
            "condition": "vpn(!=connected)",
            "metric": "fake_info_banner",
            "action_metric": "fake_info_banner_click",
            "action_group": "Banner",
            "priority": 2,
            "data": {
                "text": {"en": "Invite a friend and you both get a free month.",
                         "zh": "邀请好友，你们都能免费获得一个月。"},
                "button": {"en": "Invite", "zh": "邀请"},
                "accent": "#FFFA3B1E",
                "user_borders": True,
            },
        },
        {
            "type": "image",
            "action": "web(" + web_base + "/web/protected)",
            "condition": "vpn(==connected)",
            "metric": "fake_image_banner",
            "action_metric": "fake_image_banner_click",
            "priority": 1,
            "data": {"en": web_base + "/web/banner.svg"},
        },
    ]


class UpdateFeed:
    """An RSS feed with one item whose enclosure carries an Ed25519 signature of the download."""

    NAMESPACE = "http://www.andymatuschak.org/xml-namespaces/sparkle"

    def __init__(self, directory, version):
        self.version = version
        self.file_name = "Tanvex-%s-linux.tar.gz" % version
        key_path = os.path.join(directory, "appcast_ed25519.key")
        if os.path.exists(key_path):
            with open(key_path, "rb") as f:
                self.key = serialization.load_pem_private_key(f.read(), password=None)
        else:
            self.key = Ed25519PrivateKey.generate()
            make_pki.write_file(key_path, self.key.private_bytes(
                serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8, serialization.NoEncryption()),
                private=True)
        self.key_path = key_path
        self.payload = self._payload(version)
        self.signature = base64.b64encode(self.key.sign(self.payload)).decode()
        self.public_key = base64.b64encode(self.key.public_key().public_bytes(
            serialization.Encoding.Raw, serialization.PublicFormat.Raw)).decode()

    @staticmethod
    def _payload(version):
        text = ("Tanvex %s\nThis archive is a test download of the local fake service.\n" % version).encode()
        raw = io.BytesIO()
        with tarfile.open(fileobj=raw, mode="w", format=tarfile.USTAR_FORMAT) as tar:
            info = tarfile.TarInfo("Tanvex-%s/README" % version)
            info.size, info.mtime, info.mode = len(text), 0, 0o644
            tar.addfile(info, io.BytesIO(text))
        return gzip.compress(raw.getvalue(), mtime=0)

    def rss(self, feed_url, download_url):
        pub_date = email.utils.formatdate(time.time(), usegmt=True)
        return ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                "<rss version=\"2.0\" xmlns:sparkle=%s>\n"
                "  <channel>\n"
                "    <title>Tanvex</title>\n"
                "    <link>%s</link>\n"
                "    <description>Tanvex updates</description>\n"
                "    <language>en</language>\n"
                "    <item>\n"
                "      <title>Version %s</title>\n"
                "      <pubDate>%s</pubDate>\n"
                "      <sparkle:version>%s</sparkle:version>\n"
                "      <sparkle:shortVersionString>%s</sparkle:shortVersionString>\n"
                "      <description>Test update of the local fake service.</description>\n"
                "      <enclosure url=%s length=\"%d\" type=\"application/octet-stream\"\n"
                "                 sparkle:version=%s sparkle:shortVersionString=%s\n"
                "                 sparkle:edSignature=%s/>\n"
                "    </item>\n"
                "  </channel>\n"
                "</rss>\n") % (quoteattr(self.NAMESPACE), escape(feed_url), escape(self.version), pub_date,
                               escape(self.version), escape(self.version), quoteattr(download_url),
                               len(self.payload), quoteattr(self.version), quoteattr(self.version),
                               quoteattr(self.signature))


IP_COUNTRIES = {
    "DE": ("Germany", "BE", "Berlin", "Berlin", "10115", 52.52, 13.405, "Europe/Berlin"),
    "US": ("United States", "NY", "New York", "New York", "10001", 40.7128, -74.006, "America/New_York"),
    "CN": ("China", "BJ", "Beijing", "Beijing", "100000", 39.9042, 116.4074, "Asia/Shanghai"),
    "GB": ("United Kingdom", "ENG", "England", "London", "EC1A", 51.5072, -0.1276, "Europe/London"),
}


def ip_info(country_code, address):
    country, region, region_name, city, zip_code, lat, lon, tz = IP_COUNTRIES.get(
        country_code, (country_code, "", "", "", "", 0.0, 0.0, "UTC"))
    return {
        "status": "success",
        "country": country,
        "countryCode": country_code,
        "region": region,
        "regionName": region_name,
        "city": city,
        "zip": zip_code,
        "lat": lat,
        "lon": lon,
        "timezone": tz,
        "isp": "Example Transit",
        "org": "Example Networks",
        "as": "AS64500 Example Networks",
        "query": address,
    }


def ip_answer(info, fields):
    """The answer of "/json" (whole object) or "/json/?fields=a,b" (only those members)."""
    if fields is None:
        return dict(info)
    names = [f for f in fields.split(",") if f]
    return {name: info[name] for name in names if name in info}


# The help centre's articles: id -> locale -> (title, paragraphs). Any other id of digits gets a
# generic article.
HELP_LOCALES = ("en-us", "zh-cn")
HELP_ARTICLES = {
    "12439350312210": {
        "en-us": ("Checking the app version",
                  ["Open the menu: the version stands under the settings button.",
                   "When an update is ready, the version row says so; tap it to install the update."]),
        "zh-cn": ("查看应用版本",
                  ["打开菜单：版本号显示在设置按钮下方。", "有可用更新时，版本一行会提示；点击即可安装更新。"]),
    },
}


def _page(title, body):
    return ("<!doctype html><html><head><meta charset=\"utf-8\"><title>%s</title>"
            "<meta name=\"viewport\" content=\"width=device-width\"><style>"
            "body{margin:0;font-family:sans-serif;color:#1d1f28;background:#fff;line-height:1.5}"
            ".header{background:#1d1f28;color:#fff;padding:16px 24px;font-weight:bold}"
            ".sub-nav{padding:8px 24px;background:#eee;font-size:13px}"
            ".article-container{display:flex;gap:16px;padding:16px 24px}"
            ".article-sidebar{min-width:140px;background:#f4f4f4;padding:8px;font-size:13px}"
            ".article{flex:1}.article-subscribe{margin-top:16px}"
            ".article-relatives,footer{padding:16px 24px;background:#f4f4f4;font-size:13px}"
            "</style></head><body>%s</body></html>\n") % (html.escape(title), body)


def help_article(locale, article_id):
    """The page of one article with the help centre's navigation around it: the header, the
    sub-navigation, the sidebar, the subscribe control, the related articles and the footer."""
    title, paragraphs = HELP_ARTICLES.get(article_id, {}).get(
        locale, ("Article %s" % article_id, ["A help-centre article of the local fake service."]))
    text = "".join("<p>%s</p>" % html.escape(p) for p in paragraphs)
    body = ("<header class=\"header\">Tanvex Help Centre</header>"
            "<nav class=\"sub-nav\">Help Centre &rsaquo; General</nav>"
            "<div class=\"article-container\">"
            "<aside class=\"article-sidebar\">Articles in this section</aside>"
            "<article class=\"article\" id=\"article\"><h1>%s</h1>%s"
            "<div class=\"article-subscribe\"><button>Follow</button></div></article></div>"
            "<section class=\"article-relatives\">Related articles</section>"
            "<footer>Tanvex &middot; %s</footer>") % (html.escape(title), text, html.escape(locale))
    return _page(title, body)


def support_form(raw_query, pairs):
    """The web support form: it shows the query it was opened with, raw and decoded."""
    rows = "".join("<tr><th>%s</th><td id=\"%s\">%s</td></tr>" % (html.escape(k), html.escape("q-" + k), html.escape(v))
                   for k, v in pairs)
    body = ("<h1>Tanvex support</h1><p>Test support form of the local fake service.</p>"
            "<p>Query: <code id=\"query\">%s</code></p><table>%s</table>") % (html.escape(raw_query), rows)
    return _page("Tanvex support", body)
