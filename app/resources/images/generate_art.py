"""Writes the app's SVG pictures (images/<key>.svg) in the theme colours.

Run from anywhere: python3 app/resources/images/generate_art.py
The QR codes are encoded with the system's libqrencode.
"""
import ctypes
import os
import re

OUT = os.path.dirname(os.path.abspath(__file__))
BG1, BG2, BG3, BG4 = '#1D1F28', '#2E3038', '#454851', '#343740'
TEXT2, WHITE = '#83858B', '#FFFFFF'
A1, A1V, A2, A2V, ORANGE, GREEN, ERR = '#FA3B1E', '#FF5101', '#FCEE21', '#FFCC00', '#FF8513', '#02C379', '#FF1A1A'

files = {}

def svg(w, h, body, defs=''):
    d = f'<defs>{defs}</defs>' if defs else ''
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'{d}{body}</svg>\n')

def grad(id, c1, c2, x1=0, y1=0, x2=1, y2=0):
    return (f'<linearGradient id="{id}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></linearGradient>')

def rgrad(id, c, op=1.0, c2=None):
    c2 = c2 or c
    return (f'<radialGradient id="{id}" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="{c}" stop-opacity="{op}"/>'
            f'<stop offset="1" stop-color="{c2}" stop-opacity="0"/></radialGradient>')

def icon(body, color=WHITE, sw=1.8, defs=''):
    return svg(24, 24, f'<g fill="none" stroke="{color}" stroke-width="{sw}" stroke-linecap="round" stroke-linejoin="round">{body}</g>', defs)

def tile(color_or_fill, body, defs=''):
    return svg(24, 24, f'<rect x="1" y="1" width="22" height="22" rx="6" fill="{color_or_fill}"/>{body}', defs)

G1 = grad('g1', A1, A1V)
G2 = grad('g2', A2, A1V)
GG = grad('gg', '#1CECBF', '#02C39A')

# --- interface icons (24 x 24, white strokes, tinted by the screens where needed) ---
files['ic_back'] = icon('<path d="M15 5l-7 7 7 7"/>')
files['ic_servers_next'] = icon('<path d="M9 5l7 7-7 7"/>', TEXT2)
files['ic_country_down'] = icon('<path d="M6 9l6 6 6-6"/>')
files['ic_show'] = icon('<path d="M2 12c2.5-4.5 6-7 10-7s7.5 2.5 10 7c-2.5 4.5-6 7-10 7s-7.5-2.5-10-7z"/><circle cx="12" cy="12" r="3.2"/>', TEXT2)
files['ic_hide'] = icon('<path d="M2 12c2.5-4.5 6-7 10-7s7.5 2.5 10 7c-2.5 4.5-6 7-10 7s-7.5-2.5-10-7z"/><circle cx="12" cy="12" r="3.2"/><path d="M4 20L20 4"/>', TEXT2)
files['ic_lock'] = icon('<rect x="5" y="10.5" width="14" height="10" rx="2.5"/><path d="M8 10.5V8a4 4 0 0 1 8 0v2.5"/><path d="M12 14.5v2"/>')
files['ic_download'] = icon('<path d="M12 4v11"/><path d="M7.5 10.5L12 15l4.5-4.5"/><path d="M4.5 17.5v1.5a1.5 1.5 0 0 0 1.5 1.5h12a1.5 1.5 0 0 0 1.5-1.5v-1.5"/>', GREEN)
files['ic_upload'] = icon('<path d="M12 15V4"/><path d="M7.5 8.5L12 4l4.5 4.5"/><path d="M4.5 17.5v1.5a1.5 1.5 0 0 0 1.5 1.5h12a1.5 1.5 0 0 0 1.5-1.5v-1.5"/>', ORANGE)
files['ic_avg'] = icon('<path d="M4 17a8 8 0 1 1 16 0"/><path d="M12 17l4-5"/><circle cx="12" cy="17" r="1.2" fill="#FFFFFF"/>')
files['ic_message_read'] = icon('<path d="M2.5 12.5l4 4 8-9"/><path d="M11 16l1 .8 8-9.3"/>', GREEN, 1.6)
files['ic_selected'] = svg(24, 24, f'<circle cx="12" cy="12" r="10" fill="url(#g1)"/><path d="M7.5 12.3l3 3 6-6.3" fill="none" stroke="{WHITE}" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>', G1)
files['ic_checkmark_circle'] = svg(48, 48, f'<circle cx="24" cy="24" r="22" fill="{GREEN}" opacity="0.18"/><circle cx="24" cy="24" r="17" fill="url(#gg)"/><path d="M16 24.5l5.5 5.5 11-11.5" fill="none" stroke="{WHITE}" stroke-width="3.4" stroke-linecap="round" stroke-linejoin="round"/>', GG)
files['ic_warning'] = svg(48, 48, f'<path d="M24 5.5c1.4 0 2.6.7 3.3 2l16 28c1.5 2.6-.4 5.8-3.3 5.8H8c-2.9 0-4.8-3.2-3.3-5.8l16-28c.7-1.3 1.9-2 3.3-2z" fill="url(#g2)"/><path d="M24 17v10" stroke="{BG1}" stroke-width="3.6" stroke-linecap="round"/><circle cx="24" cy="33.5" r="2.2" fill="{BG1}"/>', grad('g2', A2V, ORANGE, 0, 0, 0, 1))
files['ic_close_new_year'] = svg(24, 24, f'<circle cx="12" cy="12" r="11" fill="{BG4}"/><path d="M8 8l8 8M16 8l-8 8" stroke="{WHITE}" stroke-width="1.8" stroke-linecap="round"/><path d="M19 1.5l.8 1.9 1.9.8-1.9.8-.8 1.9-.8-1.9-1.9-.8 1.9-.8z" fill="{A2}"/>')
files['ic_crown'] = svg(24, 24, '<path d="M3 8l4.5 3.5L12 5l4.5 6.5L21 8l-1.8 10H4.8z" fill="url(#g2)"/><rect x="4.8" y="19" width="14.4" height="2" rx="1" fill="url(#g2)"/>', grad('g2', A2, A2V))
files['ic_utv_crown'] = svg(32, 32, f'<circle cx="16" cy="16" r="15" fill="{BG2}"/><circle cx="16" cy="16" r="15" fill="none" stroke="url(#g2)" stroke-width="1.5"/><path d="M8 12l4 3 4-6 4 6 4-3-1.6 9H9.6z" fill="url(#g2)"/><rect x="9.6" y="22" width="12.8" height="1.8" rx=".9" fill="url(#g2)"/>', grad('g2', A2, A1V, 0, 0, 1, 1))
files['ic_optimal'] = svg(24, 24, f'<circle cx="12" cy="12" r="11" fill="url(#g1)"/><path d="M13.2 4.5L7 13.2h4.6l-1 6.3 6.4-8.9h-4.7z" fill="{WHITE}"/>', grad('g1', A1, A1V, 0, 0, 1, 1))
files['ic_personal'] = svg(24, 24, f'<circle cx="12" cy="12" r="11" fill="{BG4}"/><circle cx="12" cy="9.5" r="3.3" fill="none" stroke="{A2}" stroke-width="1.7"/><path d="M6.2 18.2c1.2-2.6 3.3-3.9 5.8-3.9s4.6 1.3 5.8 3.9" fill="none" stroke="{A2}" stroke-width="1.7" stroke-linecap="round"/>')
files['ic_support_sheet'] = icon('<path d="M4.5 14v-2a7.5 7.5 0 0 1 15 0v2"/><rect x="3.5" y="13" width="4" height="6" rx="1.6"/><rect x="16.5" y="13" width="4" height="6" rx="1.6"/><path d="M18.5 19c0 1.4-1.8 2.5-5 2.5"/>')
files['ic_tail_bottom'] = svg(20, 10, f'<path d="M0 10C5 10 7.5 0.8 10 0.8S15 10 20 10z" fill="{WHITE}"/>')
files['ic_tail_start'] = svg(12, 16, f'<path d="M12 0v16H0c5-1.8 8.2-6.5 8.2-12.5V0z" fill="{BG2}"/>')
files['ic_en'] = svg(24, 24, f'<rect x="1" y="4" width="22" height="16" rx="3.5" fill="{BG4}"/><g fill="none" stroke="{WHITE}" stroke-width="1.7" stroke-linecap="round" stroke-linejoin="round"><path d="M10 8H5.5v8H10M5.5 12h3.8"/><path d="M13.5 16V8l5 8V8"/></g>')
files['ic_zh'] = svg(24, 24, f'<rect x="1" y="4" width="22" height="16" rx="3.5" fill="{A1}"/><g fill="none" stroke="{A2}" stroke-width="1.7" stroke-linecap="round" stroke-linejoin="round"><rect x="6" y="9" width="12" height="5.5" rx=".6"/><path d="M12 6.5v11"/></g>')

# --- main-screen tabs and menu icons (24 x 24 line icons) ---
files['main_tab_ping'] = icon('<path d="M4 19h2.5v-3H4zM10.7 19h2.6v-7h-2.6zM17.5 19H20V7.5h-2.5z"/>')
files['main_tab_speed'] = icon('<path d="M3.5 16.5a8.5 8.5 0 1 1 17 0"/><path d="M12 16.5l4.5-5.5"/><path d="M6.2 12.6l1 .6M12 8v1.2M17.8 12.6l-1 .6"/>')
files['main_tab_support'] = icon('<path d="M4 6.5A2.5 2.5 0 0 1 6.5 4h11A2.5 2.5 0 0 1 20 6.5v8a2.5 2.5 0 0 1-2.5 2.5H10l-4.5 3.5V17h0A1.5 1.5 0 0 1 4 15.5z"/><path d="M8.5 9.5h7M8.5 12.5h4.5"/>')
files['menu_email'] = icon('<rect x="3" y="5.5" width="18" height="13" rx="2.5"/><path d="M3.8 7l8.2 6 8.2-6"/>')
files['menu_email_support'] = icon('<rect x="2.5" y="5.5" width="14.5" height="11" rx="2.2"/><path d="M3.3 7l6.5 4.8L16.2 7"/><circle cx="18" cy="16.5" r="4.2" fill="#1D1F28"/><path d="M16.6 15.6a1.4 1.4 0 1 1 1.9 1.3c-.4.2-.5.4-.5.8"/><path d="M18 19.3v0"/>')
files['menu_telegram'] = icon('<path d="M21 4L3 11.2l6 2.3L19 6.5l-8 8.4.3 5.1 3-3.6 4.2 3.1z"/>')
files['menu_twitter'] = icon('<path d="M4 19c9.5 2.5 15.5-3.5 15.5-11.5L21.5 5l-2.6.6A3.8 3.8 0 0 0 12.5 8v1C9 9 6.5 7.5 4.5 5c-1.5 3.5.5 7 3.5 8.5C6.8 14.8 5.5 15.5 4 15.5c1.2 1.6 2.6 2.5 4 2.8"/>')

# --- other platforms (24 x 24 line icons) ---
files['ic_android'] = icon('<path d="M5.5 16.5v-3a6.5 6.5 0 0 1 13 0v3z"/><path d="M7.5 7.5L6 5M16.5 7.5L18 5"/><circle cx="9.5" cy="12.5" r=".6" fill="#FFFFFF"/><circle cx="14.5" cy="12.5" r=".6" fill="#FFFFFF"/><path d="M8 16.5v3M16 16.5v3"/>')
files['ic_ios'] = icon('<rect x="6.5" y="2.5" width="11" height="19" rx="3"/><path d="M10.5 5h3M11 18.5h2"/>')
files['ic_macos'] = icon('<rect x="4" y="5" width="16" height="11" rx="1.8"/><path d="M2 19h20"/><path d="M10 19l.5-1h3l.5 1"/>')
files['ic_windows'] = icon('<rect x="3.5" y="3.5" width="7.5" height="7.5" rx="1"/><rect x="13" y="3.5" width="7.5" height="7.5" rx="1"/><rect x="3.5" y="13" width="7.5" height="7.5" rx="1"/><rect x="13" y="13" width="7.5" height="7.5" rx="1"/>')
files['ic_tv'] = icon('<rect x="2.5" y="5" width="19" height="12.5" rx="2"/><path d="M8 21h8M12 17.5V21M9 2.5L12 5l3-2.5"/>')

# --- website shortcut presets (24 x 24 tiles) ---
files['ic_facebook'] = tile('#3B5BDB', f'<path d="M13.2 20v-6.4h2.3l.4-2.7h-2.7V9.3c0-.8.3-1.3 1.4-1.3h1.4V5.6a17 17 0 0 0-2-.1c-2 0-3.4 1.2-3.4 3.5v1.9H8.4v2.7h2.2V20z" fill="{WHITE}"/>')
files['ic_google'] = tile(WHITE, '<path d="M18.6 11.2H12v2.9h3.8A4.3 4.3 0 1 1 14.6 9l2-2A7 7 0 1 0 19 12c0-.3 0-.6-.1-.8z" fill="#4263EB"/>')
files['ic_instagram'] = tile('url(#gi)', f'<g fill="none" stroke="{WHITE}" stroke-width="1.7"><rect x="5.5" y="5.5" width="13" height="13" rx="3.8"/><circle cx="12" cy="12" r="3.1"/></g><circle cx="15.9" cy="8.1" r="1" fill="{WHITE}"/>', grad('gi', A2V, '#C2255C', 0, 1, 1, 0))
files['ic_youtube'] = tile(BG2, f'<rect x="3.5" y="6.5" width="17" height="11" rx="3.2" fill="{ERR}"/><path d="M10.5 9.3v5.4l4.6-2.7z" fill="{WHITE}"/>')
files['ic_twitter'] = tile('#1C7ED6', f'<path d="M6 16.8c6.3 1.7 10.5-2.3 10.5-7.8l1.5-1.7-1.8.4A2.6 2.6 0 0 0 11.8 9.4v.7c-2.4 0-4.1-1-5.5-2.7-1 2.4.3 4.8 2.4 5.8-.8.9-1.7 1.3-2.8 1.3.8 1.1 1.8 1.7 2.8 1.9z" fill="{WHITE}"/>')
files['ic_pornhub'] = tile(BG1, f'<rect x="1.5" y="1.5" width="21" height="21" rx="5.5" fill="none" stroke="{A2V}" stroke-width="1"/><path d="M8.5 17.5v-11h4a3.3 3.3 0 0 1 0 6.6h-4" fill="none" stroke="{A2V}" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>')
files['ic_swag'] = tile('url(#gs)', f'<path d="M12 4.5l1.9 5.6 5.6 1.9-5.6 1.9-1.9 5.6-1.9-5.6-5.6-1.9 5.6-1.9z" fill="{WHITE}"/>', grad('gs', '#7048E8', '#E64980', 0, 0, 1, 1))

# --- promotion buttons ---
files['ic_share_main'] = svg(24, 24, f'<rect x="3.5" y="9.5" width="17" height="11" rx="2" fill="url(#g1)"/><rect x="2.5" y="7" width="19" height="4" rx="1.5" fill="{A1V}"/><path d="M12 7v13.5" stroke="{A2}" stroke-width="2"/><path d="M12 7c-1.5-3.5-5.5-4-5.5-1.7C6.5 7 10 7 12 7zM12 7c1.5-3.5 5.5-4 5.5-1.7C17.5 7 14 7 12 7z" fill="none" stroke="{A2}" stroke-width="1.6" stroke-linejoin="round"/>', grad('g1', A1, A1V, 0, 0, 0, 1))
files['ic_affiliate_main'] = svg(24, 24, f'<circle cx="12" cy="12" r="10.5" fill="url(#g2)"/><g fill="none" stroke="{BG1}" stroke-width="1.9" stroke-linecap="round"><path d="M8 16l8-8"/><circle cx="8.6" cy="8.6" r="1.6"/><circle cx="15.4" cy="15.4" r="1.6"/></g>', grad('g2', A2, A1V, 0, 0, 1, 1))

def write():
    os.makedirs(OUT, exist_ok=True)
    for name, text in files.items():
        with open(os.path.join(OUT, name + '.svg'), 'w') as f:
            f.write(text)

# --- brand mark ---
LOGO_DEFS = grad('lg', A1, A1V, 0, 0, 1, 1)
def logo(x, y, s):
    k = s / 64
    return (f'<g transform="translate({x} {y}) scale({k:.4f})">'
            f'<rect width="64" height="64" rx="16" fill="url(#lg)"/>'
            f'<path d="M32 11l17 6.5V31c0 10.4-7.2 18.3-17 22-9.8-3.7-17-11.6-17-22V17.5z" fill="{WHITE}"/>'
            f'<path d="M23 22.5h18v5h-6.5V43L32 45.5 29.5 43V27.5H23z" fill="url(#lg)"/></g>')
files['app_icon'] = svg(64, 64, logo(0, 0, 64), LOGO_DEFS)

files['splash'] = svg(400, 800,
    f'<rect width="400" height="800" fill="{BG1}"/>'
    f'<circle cx="200" cy="360" r="230" fill="url(#glow)"/>'
    f'<g fill="none" stroke="{BG4}" stroke-width="1.5"><circle cx="200" cy="360" r="110"/><circle cx="200" cy="360" r="160" opacity="0.7"/><circle cx="200" cy="360" r="210" opacity="0.4"/></g>'
    + logo(140, 300, 120)
    + f'<rect x="170" y="470" width="60" height="4" rx="2" fill="url(#lg)"/>',
    LOGO_DEFS + rgrad('glow', A1, 0.28))

CONTINENTS = [
    'M40 50C60 30 110 28 135 40c15 8 5 22-7 30-10 8-16 22-28 30-8 6-14 14-20 12-10-12-20-24-28-32-8-8-22-18-12-30z',
    'M105 118c13-4 27 4 29 18 2 14-8 30-18 46-6 8-12 4-12-8 0-14-8-28-6-42 1-8 2-12 7-14z',
    'M185 48c10-10 30-12 43-6 6 6 0 14-8 18-8 4-14 10-24 10-8-2-16-12-11-22z',
    'M190 82c14-6 34-4 46 6 10 10 8 24 2 36-6 14-12 28-22 36-8 4-12-4-14-14-2-12-10-22-16-34-4-10-4-24 4-30z',
    'M232 40c20-12 60-14 90-8 24 6 40 18 34 30-6 10-22 12-34 22-10 8-22 16-36 14-14-2-24-10-34-16-10-6-22-12-24-22-2-8-2-14 4-20z',
    'M318 140c12-8 32-6 40 4 4 10-4 18-16 20-12 2-24-4-26-12-2-6-2-8 2-12z',
]
SERVERS = [(96, 62), (120, 150), (206, 54), (214, 112), (300, 60), (338, 150), (262, 84)]
def map_body(dx=0, dy=20):
    b = f'<g transform="translate({dx} {dy})">'
    b += f'<g fill="none" stroke="{BG4}" stroke-width="1" stroke-dasharray="2 6">' + ''.join(
        f'<path d="M0 {y}H400"/>' for y in (40, 80, 120, 160)) + '</g>'
    b += f'<g fill="{BG2}" stroke="{BG3}" stroke-width="1">' + ''.join(f'<path d="{p}"/>' for p in CONTINENTS) + '</g>'
    b += f'<g fill="none" stroke="{A1V}" stroke-width="1.2" stroke-dasharray="3 4" opacity="0.7">'
    b += '<path d="M96 62Q150 10 206 54"/><path d="M206 54Q250 20 300 60"/><path d="M214 112Q280 150 338 150"/><path d="M120 150Q160 110 214 112"/></g>'
    for (x, y) in SERVERS:
        b += f'<circle cx="{x}" cy="{y}" r="9" fill="url(#dot)"/><circle cx="{x}" cy="{y}" r="2.6" fill="{A2}"/>'
    return b + '</g>'
files['bg_main'] = svg(400, 240, map_body(), rgrad('dot', A1V, 0.55))

files['share_bg'] = svg(400, 800,
    f'<rect width="400" height="800" fill="url(#sb)"/>'
    f'<circle cx="360" cy="80" r="260" fill="url(#gA)"/><circle cx="20" cy="700" r="240" fill="url(#gB)"/>'
    f'<g fill="none" stroke="{WHITE}" stroke-opacity="0.05" stroke-width="2"><circle cx="360" cy="80" r="140"/><circle cx="360" cy="80" r="200"/><circle cx="20" cy="700" r="150"/></g>',
    grad('sb', BG1, '#241E1F', 0, 0, 0, 1) + rgrad('gA', A1, 0.35) + rgrad('gB', A2V, 0.18))

files['main_promote_bg'] = svg(343, 72,
    f'<rect width="343" height="72" rx="16" fill="url(#pg)"/>'
    f'<path d="M262 0h65a16 16 0 0 1 16 16v40a16 16 0 0 1-16 16h-20C282 54 262 30 262 0z" fill="{WHITE}" opacity="0.10"/>'
    f'<g fill="{A2}"><rect x="220" y="14" width="6" height="3" rx="1.5" transform="rotate(30 223 15)"/><rect x="250" y="50" width="6" height="3" rx="1.5" transform="rotate(-25 253 51)"/><circle cx="270" cy="24" r="2"/><circle cx="205" cy="56" r="1.6"/></g>',
    grad('pg', A1, A1V))

def fish(x, y, s, c, flip=False):
    t = f'translate({x} {y}) scale({-s if flip else s} {s})'
    return (f'<g transform="{t}"><path d="M0 0c8-9 22-9 30 0-8 9-22 9-30 0z" fill="{c}"/>'
            f'<path d="M28 0l10-7v14z" fill="{c}"/><circle cx="7" cy="-1.5" r="1.6" fill="{BG1}"/></g>')
files['main_fishes'] = svg(120, 60, fish(10, 20, 1.0, A1V) + fish(110, 42, 0.8, A2, True) + fish(60, 50, 0.5, ORANGE)
    + f'<g fill="none" stroke="{TEXT2}" stroke-width="1"><circle cx="48" cy="12" r="2"/><circle cx="54" cy="6" r="1.4"/></g>')

# --- connection state art (200 x 200) ---
def power(color, sw=9):
    return (f'<g fill="none" stroke="{color}" stroke-width="{sw}" stroke-linecap="round">'
            f'<path d="M100 62v36"/><path d="M77 74a34 34 0 1 0 46 0"/></g>')
files['ic_status_idle'] = svg(200, 200,
    f'<circle cx="100" cy="100" r="96" fill="{BG2}"/><circle cx="100" cy="100" r="80" fill="{BG4}"/>'
    f'<circle cx="100" cy="100" r="80" fill="none" stroke="{BG3}" stroke-width="2"/>' + power(TEXT2))
files['ic_status_connected'] = svg(200, 200,
    f'<circle cx="100" cy="100" r="100" fill="url(#cg)"/><circle cx="100" cy="100" r="82" fill="{BG2}"/>'
    f'<circle cx="100" cy="100" r="82" fill="none" stroke="url(#gg)" stroke-width="5"/>' + power('url(#gg)'),
    rgrad('cg', GREEN, 0.45) + grad('gg', '#1CECBF', '#02C39A', 0, 0, 1, 1))
files['ic_status_error'] = svg(200, 200,
    f'<circle cx="100" cy="100" r="100" fill="url(#eg)"/><circle cx="100" cy="100" r="82" fill="{BG2}"/>'
    f'<circle cx="100" cy="100" r="82" fill="none" stroke="{ERR}" stroke-width="5"/>'
    f'<path d="M100 60v48" stroke="{ERR}" stroke-width="11" stroke-linecap="round"/><circle cx="100" cy="132" r="7" fill="{ERR}"/>',
    rgrad('eg', ERR, 0.4))
files['bg_status_connecting'] = svg(240, 240,
    f'<circle cx="120" cy="120" r="118" fill="url(#kg)"/>'
    f'<circle cx="120" cy="120" r="104" fill="none" stroke="{BG4}" stroke-width="6"/>'
    f'<circle cx="120" cy="120" r="104" fill="none" stroke="url(#ka)" stroke-width="6" stroke-linecap="round" stroke-dasharray="180 474"/>'
    f'<circle cx="120" cy="120" r="90" fill="none" stroke="{A2V}" stroke-opacity="0.5" stroke-width="2" stroke-dasharray="4 10"/>',
    rgrad('kg', A1V, 0.3) + grad('ka', A2, A1, 0, 0, 1, 1))

# --- illustrations ---
def gift(x, y, s):
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<rect x="-34" y="-6" width="68" height="46" rx="6" fill="url(#gb)"/>'
            f'<rect x="-40" y="-22" width="80" height="18" rx="5" fill="{A1V}"/>'
            f'<rect x="-6" y="-22" width="12" height="62" fill="{A2}"/>'
            f'<path d="M0-22c-6-16-26-20-26-8 0 8 14 8 26 8zM0-22c6-16 26-20 26-8 0 8-14 8-26 8z" fill="none" stroke="{A2}" stroke-width="5" stroke-linejoin="round"/></g>')
def sparkle(x, y, r, c=A2):
    return f'<path d="M{x} {y-r}l{r*.28:.1f} {r*.72:.1f} {r*.72:.1f} {r*.28:.1f}-{r*.72:.1f} {r*.28:.1f}-{r*.28:.1f} {r*.72:.1f}-{r*.28:.1f}-{r*.72:.1f}-{r*.72:.1f}-{r*.28:.1f} {r*.72:.1f}-{r*.28:.1f}z" fill="{c}"/>'
GIFT_DEFS = grad('gb', A1, A1V, 0, 0, 0, 1)

files['image_present'] = svg(320, 160,
    f'<ellipse cx="160" cy="146" rx="90" ry="8" fill="{BG4}"/><circle cx="160" cy="84" r="80" fill="url(#pglow)"/>'
    + gift(160, 92, 1.15) + sparkle(70, 50, 10) + sparkle(250, 40, 8, ORANGE) + sparkle(262, 112, 6) + sparkle(52, 118, 5, ORANGE),
    GIFT_DEFS + rgrad('pglow', A1, 0.3))

def person(x, y, s, c):
    return (f'<g transform="translate({x} {y}) scale({s})"><circle r="40" fill="{BG2}"/>'
            f'<circle cy="-10" r="13" fill="{c}"/><path d="M-22 24c3-14 12-20 22-20s19 6 22 20z" fill="{c}"/></g>')
files['share_image'] = svg(320, 200,
    f'<circle cx="160" cy="100" r="96" fill="url(#sg)"/>'
    + f'<path d="M92 88Q160 20 228 88" fill="none" stroke="{A2V}" stroke-width="2.5" stroke-dasharray="6 7"/>'
    + person(80, 110, 1.0, TEXT2) + person(240, 110, 1.0, A2V) + gift(160, 120, 0.7)
    + sparkle(160, 34, 9) + sparkle(290, 50, 6, ORANGE),
    GIFT_DEFS + rgrad('sg', A1, 0.22))

files['affiliate_image'] = svg(320, 200,
    f'<circle cx="160" cy="100" r="96" fill="url(#ag)"/>'
    f'<path d="M92 84l88-40v112l-88-40z" fill="url(#mg)"/><rect x="66" y="80" width="30" height="40" rx="8" fill="{A1V}"/>'
    f'<path d="M82 120l10 34h16l-8-34z" fill="{BG3}"/><rect x="178" y="40" width="14" height="120" rx="7" fill="{A2V}"/>'
    f'<g fill="none" stroke="{A2}" stroke-width="5" stroke-linecap="round"><path d="M210 70l20-12M214 100h26M210 130l20 12"/></g>'
    f'<g transform="translate(262 150)"><circle r="24" fill="url(#cg)"/><g fill="none" stroke="{BG1}" stroke-width="4" stroke-linecap="round"><path d="M-9 9l18-18"/><circle cx="-7.5" cy="-7.5" r="3.5"/><circle cx="7.5" cy="7.5" r="3.5"/></g></g>'
    + sparkle(60, 40, 8) + sparkle(250, 36, 6, ORANGE),
    rgrad('ag', A1, 0.22) + grad('mg', A1, A1V, 0, 0, 1, 1) + grad('cg', A2, A2V, 0, 0, 1, 1))

def offer(theme_a, theme_b, accent, zh=False):
    body = (f'<rect width="343" height="100" rx="18" fill="url(#ob)"/>'
            f'<path d="M240 0h85a18 18 0 0 1 18 18v64a18 18 0 0 1-18 18h-30C300 56 276 22 240 0z" fill="{WHITE}" opacity="0.08"/>'
            f'<path d="M0 60c24 4 44 20 52 40H18A18 18 0 0 1 0 82z" fill="{WHITE}" opacity="0.06"/>'
            f'<g transform="translate(64 50) rotate(-12)"><path d="M-38-22h76l-8 22 8 22h-76l8-22z" fill="{accent}"/>'
            f'<g fill="none" stroke="{theme_a}" stroke-width="4.5" stroke-linecap="round"><path d="M-9 11l18-22"/><circle cx="-8" cy="-7" r="4"/><circle cx="8" cy="7" r="4"/></g></g>')
    # progress-like ribbons that stand in for the banner's lines of text
    body += f'<rect x="130" y="30" width="150" height="12" rx="6" fill="{WHITE}"/><rect x="130" y="54" width="104" height="9" rx="4.5" fill="{WHITE}" opacity="0.7"/>'
    if zh:
        # lantern for the Chinese-language banner
        body += (f'<g transform="translate(306 52)"><path d="M0-36v8" stroke="{accent}" stroke-width="2"/>'
                 f'<rect x="-10" y="-29" width="20" height="5" rx="2" fill="{accent}"/><ellipse cy="-4" rx="20" ry="21" fill="{ERR}"/>'
                 f'<path d="M0-25v42M-10-22c-6 12-6 24 0 36M10-22c6 12 6 24 0 36" fill="none" stroke="{accent}" stroke-width="1.5"/>'
                 f'<rect x="-10" y="16" width="20" height="5" rx="2" fill="{accent}"/><path d="M-4 21v12M0 21v14M4 21v12" stroke="{accent}" stroke-width="1.5"/></g>')
    else:
        body += sparkle(300, 36, 10, accent) + sparkle(318, 70, 6, WHITE) + sparkle(282, 76, 5, accent)
    return svg(343, 100, body, grad('ob', theme_a, theme_b))
files['limited_offer'] = offer(A1, A1V, A2)
files['limited_offer_zh'] = offer('#C92A2A', A1, A2V, zh=True)

files['support'] = svg(200, 200,
    f'<circle cx="100" cy="100" r="96" fill="{BG2}"/><circle cx="100" cy="100" r="96" fill="url(#hg)"/>'
    f'<g fill="none" stroke="{WHITE}" stroke-width="8" stroke-linecap="round"><path d="M56 112v-14a44 44 0 0 1 88 0v14"/><path d="M138 132c0 12-14 20-36 20"/></g>'
    f'<rect x="46" y="104" width="24" height="36" rx="10" fill="url(#g1)"/><rect x="130" y="104" width="24" height="36" rx="10" fill="url(#g1)"/>'
    f'<rect x="90" y="144" width="20" height="14" rx="7" fill="{A2}"/>',
    rgrad('hg', A1, 0.25) + grad('g1', A1, A1V, 0, 0, 0, 1))

# --- QR codes of the social pop-ups (real codes, dark modules on white) ---
class QRcode(ctypes.Structure):
    _fields_ = [('version', ctypes.c_int), ('width', ctypes.c_int), ('data', ctypes.POINTER(ctypes.c_ubyte))]
qr = ctypes.CDLL('libqrencode.so.4')
qr.QRcode_encodeString.restype = ctypes.POINTER(QRcode)
qr.QRcode_encodeString.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_int]
qr.QRcode_free.argtypes = [ctypes.POINTER(QRcode)]
def qr_svg(text):
    code = qr.QRcode_encodeString(text.encode(), 0, 1, 2, 1)  # any version, level M, 8-bit mode
    w = code.contents.width
    cells = [[code.contents.data[y * w + x] & 1 for x in range(w)] for y in range(w)]
    qr.QRcode_free(code)
    q = 4  # quiet zone
    path = []
    for y in range(w):
        x = 0
        while x < w:
            if cells[y][x]:
                start = x
                while x < w and cells[y][x]:
                    x += 1
                path.append(f'M{start + q} {y + q}h{x - start}v1h-{x - start}z')
            else:
                x += 1
    n = w + 2 * q
    return svg(n, n, f'<rect width="{n}" height="{n}" rx="2" fill="{WHITE}"/><path d="{"".join(path)}" fill="{BG1}"/>')
files['qr_telegram'] = qr_svg('https://example.com/tanvex/telegram')
files['qr_twitter'] = qr_svg('https://example.com/tanvex/twitter')

write()
header = open(os.path.join(OUT, '..', 'AppFiles.h')).read()
expected = set(re.findall(r'^    X\((\w+)\)', header, re.M))
missing, extra = sorted(expected - set(files)), sorted(set(files) - expected)
if missing or extra:
    raise SystemExit(f'pictures missing: {missing}, not in AppFiles: {extra}')
