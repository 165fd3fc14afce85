#!/usr/bin/env python3
"""Writes the interface-language test document (tests/data/lang.xml): the application's embedded document
in shape and size: UTF-8 with a byte order mark, CR LF line breaks, 69 language blocks of 101 items each
and the interface list. A few blocks carry real translations; the others repeat the English texts."""
import os

CODES = ("en af sq ar hy az eu be bn bs bg ca ceb zh-CN zh-TW hr cs da nl eo et tl fi fr gl ka de el gu ht "
         "iw hi hmn hu is id ga it ja jw kn km lo la lv lt mk ms mr no fa pl pt ro ru sr sk sl es sw sv ta "
         "te th tr uk vi cy yi").split()
LANGS = [("af", "Afrikaans"), ("sq", "Albanian"), ("ar", "Arabic"), ("hy", "Armenian"), ("az", "Azerbaijani"),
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
         ("uk", "Ukrainian"), ("ur", "Urdu"), ("vi", "Vietnamese"), ("cy", "Welsh"), ("yi", "Yiddish")]
UI = [("Source", "From:"), ("Target", "To:"), ("Trans", "Translate"), ("Pleasewait", "Translation, please wait ..."),
      ("Help", "Help"), ("Options", "Options"), ("About", "About"), ("Contactus", "Contact Us"),
      ("Visithome", "Visit Homepage"), ("Open", "Open"), ("Close", "Close"), ("Preferences", "Preferences"),
      ("AutoRun", "Auto-run on windows startup"), ("Minimize", "Minimize after startup"),
      ("AutoPaste", "Auto paste from clipboard"), ("AutoCopy", "Auto copy to clipboard"),
      ("InterfaceLanguage", "Interface Language"), ("SelectLanguage", "Select Language:"),
      ("FontSize", "Font Size"), ("Default", "Default"), ("Connection", "Connection"),
      ("ProxySettings", "Proxy Settings"), ("NoProxy", "No Proxy(direct connection)"),
      ("ManuallyProxy", "Manually enter proxy settings"), ("Address", "IP address:"), ("Port", "Port:"),
      ("Username", "User name:"), ("Password", "Password:")]
NATIVE = {"en": "English", "de": "Deutsch", "fr": "Français", "zh-CN": "中文(简体)", "zh-TW": "中文(繁體)",
          "ja": "日本語", "ru": "Русский", "ar": "العربية", "es": "Español", "it": "Italiano", "el": "Ελληνικά",
          "hi": "हिन्दी", "th": "ไทย", "iw": "עברית"}
# Translated names and texts of a few blocks.
NAMES = {
    "de": {"auto": "Sprache erkennen", "en": "Englisch", "fr": "Französisch", "de": "Deutsch",
           "zh-CN": "Chinesisch (vereinfacht)", "zh-TW": "Chinesisch (traditionell)", "ja": "Japanisch",
           "ru": "Russisch", "es": "Spanisch", "it": "Italienisch", "nl": "Niederländisch", "el": "Griechisch"},
    "fr": {"auto": "Détecter la langue", "en": "Anglais", "fr": "Français", "de": "Allemand",
           "zh-CN": "Chinois (simplifié)", "zh-TW": "Chinois (traditionnel)", "ja": "Japonais",
           "ga": "Irlandais", "ht": "Créole haïtien"},
    "zh-CN": {"auto": "检测语言", "en": "英语", "fr": "法语", "de": "德语", "zh-CN": "中文(简体)",
              "zh-TW": "中文(繁体)", "ja": "日语", "ru": "俄语"},
    "zh-TW": {"auto": "偵測語言", "en": "英文", "fr": "法文", "de": "德文", "zh-CN": "中文(簡體)",
              "zh-TW": "中文(繁體)", "ja": "日文", "ru": "俄文"},
    "ja": {"auto": "言語を検出", "en": "英語", "ja": "日本語", "zh-CN": "中国語(簡体)"},
    "ru": {"auto": "Определить язык", "en": "Английский", "ru": "Русский", "de": "Немецкий"},
    "ar": {"auto": "اكتشاف اللغة", "en": "الإنجليزية", "ar": "العربية"},
}
TEXTS = {
    "de": {"Source": "Von:", "Target": "Nach:", "Trans": "Übersetzen", "Pleasewait": "Übersetzung läuft, bitte warten ...",
           "Options": "Optionen", "About": "Über", "Close": "Schließen", "Open": "Öffnen",
           "Preferences": "Einstellungen", "FontSize": "Schriftgröße"},
    "fr": {"Source": "De :", "Target": "Vers :", "Trans": "Traduire", "Pleasewait": "Traduction en cours, veuillez patienter ...",
           "Help": "Aide", "About": "À propos", "Close": "Fermer", "Open": "Ouvrir",
           "Preferences": "Préférences", "AutoRun": "Démarrer avec Windows", "Username": "Nom d'utilisateur :",
           "Default": "Par défaut"},
    "zh-CN": {"Source": "源语言：", "Target": "目标语言：", "Trans": "翻译", "Pleasewait": "正在翻译，请稍候……",
              "Options": "选项", "Close": "关闭"},
    "zh-TW": {"Source": "來源語言：", "Target": "目標語言：", "Trans": "翻譯", "Pleasewait": "正在翻譯，請稍候……",
              "Options": "選項", "Close": "關閉"},
    "ja": {"Trans": "翻訳", "Pleasewait": "翻訳中です。お待ちください…", "Close": "閉じる"},
    "ru": {"Trans": "Перевести", "Close": "Закрыть", "Options": "Параметры"},
    "ar": {"Trans": "ترجمة", "Close": "إغلاق"},
}


def esc(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("'", "&apos;")
            .replace('"', "&quot;"))


def main():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Languages>"]
    english = dict(LANGS)
    for code in CODES:
        names, texts = NAMES.get(code, {}), TEXTS.get(code, {})
        lines.append(f'\t<language id="{code}">')
        lines.append(f'\t\t<item id="auto">{esc(names.get("auto", "Detect language"))}</item>')
        for lang, name in LANGS:
            lines.append(f'\t\t<item id="{lang}">{esc(names.get(lang, name))}</item>')
        if code == "de":  # a block may list a language twice
            lines.append('\t\t<item id="en">Englisch</item>')
        for key, text in UI:
            lines.append(f'\t\t<item id="{key}">{esc(texts.get(key, text))}</item>')
        lines.append("\t</language>")
    lines.append("\t<interface>")
    for code in CODES:
        english_name = english.get(code, "English")
        lines.append(f'\t\t<item id="{code}">{esc(english_name)} : {esc(NATIVE.get(code, english_name))}</item>')
    lines.append("\t</interface>")
    lines.append("</Languages>")
    data = "\ufeff" + "\r\n".join(lines) + "\r\n"
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "lang.xml")
    with open(out, "w", encoding="utf-8", newline="") as f:
        f.write(data)


if __name__ == "__main__":
    main()
