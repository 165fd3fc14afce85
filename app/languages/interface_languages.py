"""The languages of the interface-language document: which interface languages it has blocks for, which
translation languages each block names, and the program's codes for them."""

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
ENGLISH_NAMES = dict(TRANSLATION)

# Interface languages in document order: code and English name.
INTERFACE = [(code, ENGLISH_NAMES[code]) for code in (
    "en af sq ar hy az eu be bn bs bg ca ceb zh-CN zh-TW hr cs da nl eo et tl fi fr gl ka de el gu ht iw hi "
    "hmn hu is id ga it ja jw kn km lo la lv lt mk ms mr no fa pl pt ro ru sr sk sl es sw sv ta te th tr uk "
    "vi cy yi").split()]

# The program keeps the translation service's older codes; CLDR names the same languages by these.
CLDR_CODES = {"zh-CN": "zh_Hans", "zh-TW": "zh_Hant", "iw": "he", "jw": "jv", "tl": "fil"}


def cldr_code(code):
    return CLDR_CODES.get(code, code)

# The Windows locale whose comparison sorts a block: Windows names four of the languages by other codes, and
# has no locale for Haitian Creole and Hmong, whose blocks sort as the invariant locale does.
WINDOWS_LOCALES = {"iw": "he", "jw": "jv", "no": "nb", "tl": "fil", "ht": "", "hmn": ""}


def windows_locale(code):
    return WINDOWS_LOCALES.get(code, code)
