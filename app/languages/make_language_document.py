#!/usr/bin/env python3
"""Writes the interface-language document that the program embeds: UTF-8 with a byte order mark, one
block per interface language with the names of the translation languages and the interface texts, then
the list of interface languages. The XML library's tests read the same document (xml/tests/data/lang.xml,
written by this script). Usage: make_language_document.py OUTPUT"""
import sys
import unicodedata
from xml.sax.saxutils import escape

# Interface languages in document order: code, English name, name in itself.
INTERFACE = [
    ("en", "English", "English"), ("af", "Afrikaans", "Afrikaans"), ("sq", "Albanian", "Shqip"),
    ("ar", "Arabic", "العربية"), ("hy", "Armenian", "Հայերեն"), ("az", "Azerbaijani", "Azərbaycan"),
    ("eu", "Basque", "Euskara"), ("be", "Belarusian", "Беларуская"), ("bn", "Bengali", "বাংলা"),
    ("bs", "Bosnian", "Bosanski"), ("bg", "Bulgarian", "Български"), ("ca", "Catalan", "Català"),
    ("ceb", "Cebuano", "Cebuano"), ("zh-CN", "Chinese (Simplified)", "中文(简体)"),
    ("zh-TW", "Chinese (Traditional)", "中文(繁體)"), ("hr", "Croatian", "Hrvatski"),
    ("cs", "Czech", "Čeština"), ("da", "Danish", "Dansk"), ("nl", "Dutch", "Nederlands"),
    ("eo", "Esperanto", "Esperanto"), ("et", "Estonian", "Eesti"), ("tl", "Filipino", "Filipino"),
    ("fi", "Finnish", "Suomi"), ("fr", "French", "Français"), ("gl", "Galician", "Galego"),
    ("ka", "Georgian", "ქართული"), ("de", "German", "Deutsch"), ("el", "Greek", "Ελληνικά"),
    ("gu", "Gujarati", "ગુજરાતી"), ("ht", "Haitian Creole", "Kreyòl ayisyen"), ("iw", "Hebrew", "עברית"),
    ("hi", "Hindi", "हिन्दी"), ("hmn", "Hmong", "Hmoob"), ("hu", "Hungarian", "Magyar"),
    ("is", "Icelandic", "Íslenska"), ("id", "Indonesian", "Bahasa Indonesia"), ("ga", "Irish", "Gaeilge"),
    ("it", "Italian", "Italiano"), ("ja", "Japanese", "日本語"), ("jw", "Javanese", "Basa Jawa"),
    ("kn", "Kannada", "ಕನ್ನಡ"), ("km", "Khmer", "ខ្មែរ"), ("lo", "Lao", "ລາວ"), ("la", "Latin", "Latina"),
    ("lv", "Latvian", "Latviešu"), ("lt", "Lithuanian", "Lietuvių"), ("mk", "Macedonian", "Македонски"),
    ("ms", "Malay", "Bahasa Melayu"), ("mr", "Marathi", "मराठी"), ("no", "Norwegian", "Norsk"),
    ("fa", "Persian", "فارسی"), ("pl", "Polish", "Polski"), ("pt", "Portuguese", "Português"),
    ("ro", "Romanian", "Română"), ("ru", "Russian", "Русский"), ("sr", "Serbian", "Српски"),
    ("sk", "Slovak", "Slovenčina"), ("sl", "Slovenian", "Slovenščina"), ("es", "Spanish", "Español"),
    ("sw", "Swahili", "Kiswahili"), ("sv", "Swedish", "Svenska"), ("ta", "Tamil", "தமிழ்"),
    ("te", "Telugu", "తెలుగు"), ("th", "Thai", "ไทย"), ("tr", "Turkish", "Türkçe"),
    ("uk", "Ukrainian", "Українська"), ("vi", "Vietnamese", "Tiếng Việt"), ("cy", "Welsh", "Cymraeg"),
    ("yi", "Yiddish", "ייִדיש"),
]

# Translation languages with their English names, in the English block's order.
TRANSLATION = [
    ("af", "Afrikaans"), ("sq", "Albanian"), ("ar", "Arabic"), ("hy", "Armenian"), ("az", "Azerbaijani"),
    ("eu", "Basque"), ("be", "Belarusian"), ("bn", "Bengali"), ("bs", "Bosnian"), ("bg", "Bulgarian"),
    ("ca", "Catalan"), ("ceb", "Cebuano"), ("zh-CN", "Chinese (Simplified)"),
    ("zh-TW", "Chinese (Traditional)"), ("hr", "Croatian"), ("cs", "Czech"), ("da", "Danish"),
    ("nl", "Dutch"), ("en", "English"), ("eo", "Esperanto"), ("et", "Estonian"), ("tl", "Filipino"),
    ("fi", "Finnish"), ("fr", "French"), ("gl", "Galician"), ("ka", "Georgian"), ("de", "German"),
    ("el", "Greek"), ("gu", "Gujarati"), ("ht", "Haitian Creole"), ("iw", "Hebrew"), ("hi", "Hindi"),
    ("hmn", "Hmong"), ("hu", "Hungarian"), ("is", "Icelandic"), ("id", "Indonesian"), ("ga", "Irish"),
    ("it", "Italian"), ("ja", "Japanese"), ("jw", "Javanese"), ("kn", "Kannada"), ("km", "Khmer"),
    ("ko", "Korean"), ("lo", "Lao"), ("la", "Latin"), ("lv", "Latvian"), ("lt", "Lithuanian"),
    ("mk", "Macedonian"), ("ms", "Malay"), ("mt", "Maltese"), ("mr", "Marathi"), ("no", "Norwegian"),
    ("fa", "Persian"), ("pl", "Polish"), ("pt", "Portuguese"), ("ro", "Romanian"), ("ru", "Russian"),
    ("sr", "Serbian"), ("sk", "Slovak"), ("sl", "Slovenian"), ("es", "Spanish"), ("sw", "Swahili"),
    ("sv", "Swedish"), ("ta", "Tamil"), ("te", "Telugu"), ("th", "Thai"), ("tr", "Turkish"),
    ("uk", "Ukrainian"), ("ur", "Urdu"), ("vi", "Vietnamese"), ("cy", "Welsh"), ("yi", "Yiddish"),
]

# The interface texts by id, in the order a block lists them.
ENGLISH_TEXTS = [
    ("Source", "From:"), ("Target", "To:"), ("Trans", "Translate"), ("Pleasewait", "Translation, please wait ..."),
    ("Help", "Help"), ("Options", "Options"), ("About", "About"), ("Contactus", "Contact Us"),
    ("Visithome", "Visit Homepage"), ("Open", "Open"), ("Close", "Close"), ("Preferences", "Preferences"),
    ("AutoRun", "Auto-run on windows startup"), ("Minimize", "Minimize after startup"),
    ("AutoPaste", "Auto paste from clipboard"), ("AutoCopy", "Auto copy to clipboard"),
    ("InterfaceLanguage", "Interface Language"), ("SelectLanguage", "Select Language:"),
    ("FontSize", "Font Size"), ("Default", "Default"), ("Connection", "Connection"),
    ("ProxySettings", "Proxy Settings"), ("NoProxy", "No Proxy(direct connection)"),
    ("ManuallyProxy", "Manually enter proxy settings"), ("Address", "IP address:"), ("Port", "Port:"),
    ("Username", "User name:"), ("Password", "Password:"),
    ("InvalidPort", "The proxy port must be a number from 1 to 65535."),
]

GERMAN_NAMES = {
    "auto": "Sprache erkennen", "af": "Afrikaans", "sq": "Albanisch", "ar": "Arabisch", "hy": "Armenisch",
    "az": "Aserbaidschanisch", "eu": "Baskisch", "be": "Weißrussisch", "bn": "Bengalisch", "bs": "Bosnisch",
    "bg": "Bulgarisch", "ca": "Katalanisch", "ceb": "Cebuano", "zh-CN": "Chinesisch (vereinfacht)",
    "zh-TW": "Chinesisch (traditionell)", "hr": "Kroatisch", "cs": "Tschechisch", "da": "Dänisch",
    "nl": "Niederländisch", "en": "Englisch", "eo": "Esperanto", "et": "Estnisch", "tl": "Filipino",
    "fi": "Finnisch", "fr": "Französisch", "gl": "Galizisch", "ka": "Georgisch", "de": "Deutsch",
    "el": "Griechisch", "gu": "Gujarati", "ht": "Haitianisch", "iw": "Hebräisch", "hi": "Hindi",
    "hmn": "Hmong", "hu": "Ungarisch", "is": "Isländisch", "id": "Indonesisch", "ga": "Irisch",
    "it": "Italienisch", "ja": "Japanisch", "jw": "Javanisch", "kn": "Kannada", "km": "Khmer",
    "ko": "Koreanisch", "lo": "Laotisch", "la": "Lateinisch", "lv": "Lettisch", "lt": "Litauisch",
    "mk": "Mazedonisch", "ms": "Malaiisch", "mt": "Maltesisch", "mr": "Marathi", "no": "Norwegisch",
    "fa": "Persisch", "pl": "Polnisch", "pt": "Portugiesisch", "ro": "Rumänisch", "ru": "Russisch",
    "sr": "Serbisch", "sk": "Slowakisch", "sl": "Slowenisch", "es": "Spanisch", "sw": "Suaheli",
    "sv": "Schwedisch", "ta": "Tamil", "te": "Telugu", "th": "Thailändisch", "tr": "Türkisch",
    "uk": "Ukrainisch", "ur": "Urdu", "vi": "Vietnamesisch", "cy": "Walisisch", "yi": "Jiddisch",
}
GERMAN_TEXTS = {
    "Source": "Von:", "Target": "Nach:", "Trans": "Übersetzen", "Pleasewait": "Übersetzung, bitte warten ...",
    "Help": "Hilfe", "Options": "Optionen", "About": "Über", "Contactus": "Kontakt",
    "Visithome": "Homepage besuchen", "Open": "Öffnen", "Close": "Schließen", "Preferences": "Einstellungen",
    "AutoRun": "Beim Windows-Start automatisch ausführen", "Minimize": "Nach dem Start minimieren",
    "AutoPaste": "Automatisch aus der Zwischenablage einfügen",
    "AutoCopy": "Automatisch in die Zwischenablage kopieren", "InterfaceLanguage": "Oberflächensprache",
    "SelectLanguage": "Sprache wählen:", "FontSize": "Schriftgröße", "Default": "Standard",
    "Connection": "Verbindung", "ProxySettings": "Proxy-Einstellungen",
    "NoProxy": "Kein Proxy (direkte Verbindung)", "ManuallyProxy": "Proxy-Einstellungen manuell eingeben",
    "Address": "IP-Adresse:", "Port": "Port:", "Username": "Benutzername:", "Password": "Kennwort:",
}
# A few blocks carry their own names and texts (the rest English), so that right-to-left and CJK windows can
# be looked at; "auto" is the name of automatic detection.
OWN_TEXTS = {
    "fr": {"auto": "Détecter la langue", "en": "Anglais", "fr": "Français", "de": "Allemand",
           "zh-CN": "Chinois (simplifié)", "zh-TW": "Chinois (traditionnel)", "ja": "Japonais", "ga": "Irlandais",
           "ht": "Créole haïtien", "Source": "De :", "Target": "Vers :", "Trans": "Traduire",
           "Pleasewait": "Traduction en cours, veuillez patienter ...", "Help": "Aide", "About": "À propos",
           "Close": "Fermer", "Open": "Ouvrir", "Preferences": "Préférences", "AutoRun": "Démarrer avec Windows",
           "InterfaceLanguage": "Langue de l'interface", "Username": "Nom d'utilisateur :", "Default": "Par défaut"},
    "zh-CN": {"auto": "检测语言", "en": "英语", "fr": "法语", "de": "德语", "zh-CN": "中文(简体)", "zh-TW": "中文(繁体)",
              "ja": "日语", "ru": "俄语", "Source": "源语言：", "Target": "目标语言：", "Trans": "翻译",
              "Pleasewait": "正在翻译，请稍候……", "Help": "帮助", "Options": "选项", "Close": "关闭"},
    "zh-TW": {"auto": "偵測語言", "en": "英文", "fr": "法文", "de": "德文", "zh-CN": "中文(簡體)", "zh-TW": "中文(繁體)",
              "ja": "日文", "ru": "俄文", "Source": "來源語言：", "Target": "目標語言：", "Trans": "翻譯",
              "Pleasewait": "正在翻譯，請稍候……", "Options": "選項", "Close": "關閉"},
    "ja": {"auto": "言語を検出", "en": "英語", "ja": "日本語", "zh-CN": "中国語(簡体)", "Source": "翻訳元:",
           "Target": "翻訳先:", "Trans": "翻訳", "Help": "ヘルプ", "Pleasewait": "翻訳中です。お待ちください ...",
           "Close": "閉じる"},
    "ru": {"auto": "Определить язык", "en": "Английский", "ru": "Русский", "de": "Немецкий", "Trans": "Перевести",
           "Close": "Закрыть", "Options": "Параметры"},
    "ar": {"auto": "اكتشاف اللغة", "en": "الإنجليزية", "ar": "العربية", "Source": "من:", "Target": "إلى:",
           "Trans": "ترجمة", "Help": "مساعدة", "Close": "إغلاق"},
}


def collation_key(name):
    """The order in which a Windows user's lists show names, as the system's locale comparison sorts
    them: the letters first, without accents and case (so "Dänisch" sorts before "Deutsch", where code
    points put every accented letter after "z"), hyphens and apostrophes ignored; then accents, then case."""
    base = "".join(c for c in unicodedata.normalize("NFD", name) if not unicodedata.combining(c))
    return base.casefold().replace("-", "").replace("'", ""), name.casefold(), name


def text(value):
    """Element text as the document stores it: apostrophes written as the entity."""
    return escape(value).replace("'", "&apos;")


def item(code, value):
    return '    <item id="%s">%s</item>' % (escape(code), text(value))


def block(code, own_name):
    lines = ['  <language id="%s">' % code]
    if code == "de":
        names, texts = GERMAN_NAMES, GERMAN_TEXTS
        lines.append(item("auto", names["auto"]))
        # The German block lists its most asked-for language twice: first, and again in its place.
        lines.append(item("en", names["en"]))
        for lang, _ in sorted(TRANSLATION, key=lambda t: collation_key(names[t[0]])):
            lines.append(item(lang, names[lang]))
    else:
        own = OWN_TEXTS.get(code, {})
        texts = dict(ENGLISH_TEXTS, **own)
        lines.append(item("auto", own.get("auto", "Detect language")))
        for lang, english in TRANSLATION:
            lines.append(item(lang, own.get(lang, own_name if lang == code else english)))
    for key, english in ENGLISH_TEXTS:
        lines.append(item(key, texts.get(key, english)))
    lines.append("  </language>")
    return lines


def main():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Languages>"]
    for code, _, own_name in INTERFACE:
        lines += block(code, own_name)
    lines.append("  <interface>")
    for code, english, own_name in INTERFACE:
        lines.append(item(code, "%s : %s" % (english, own_name)))
    lines += ["  </interface>", "</Languages>", ""]
    with open(sys.argv[1], "w", encoding="utf-8-sig", newline="\r\n") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    assert len(INTERFACE) == 69 and len(TRANSLATION) == 72
    assert {c for c, _, _ in INTERFACE} <= {c for c, _ in TRANSLATION}
    main()
