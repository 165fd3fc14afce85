"""Names of translation languages that the Unicode CLDR data lacks (see make_language_names.py), written by
us. Haitian Creole, Hmong and Latin have no CLDR locale at all; CLDR's Cebuano names the major languages
only, Esperanto lacks two names and Yiddish ten.

How they were written:
  - Haitian Creole: the names in use in Haitian writing, in the standard orthography (Anglè, Fransè,
    Panyòl), and the language's own name as Haitians write it, "Kreyòl ayisyen".
  - Hmong: White Hmong in the Romanized Popular Alphabet, "Lus" (language) and the people's name; the
    established Hmong names where there are ones (Askiv, Fab Kis, Suav, Nplog, Thaib, Nyab Laj, Lavxias,
    Nyij Pooj, Kaus Lim), otherwise the people's name as Hmong writers borrow it.
  - Latin: the adjective of "lingua" as Neo-Latin writing uses it (Anglica, Francogallica, Theodisca).
  - Cebuano: the forms CLDR's own Cebuano names follow (English-derived, with the Spanish-derived forms
    where Cebuano has them: Griyego, Hebreo, Latin).
"""

MISSING_NAMES = {
    "ht": {
        "af": "Afrikans", "sq": "Albanè", "ar": "Arab", "hy": "Amenyen", "az": "Azèbayjanè", "eu": "Bask",
        "be": "Byelowis", "bn": "Bengali", "bs": "Bosnyen", "bg": "Bilgar", "ca": "Katalan",
        "ceb": "Sebwano", "zh-CN": "Chinwa (senplifye)", "zh-TW": "Chinwa (tradisyonèl)", "hr": "Kwoat",
        "cs": "Tchèk", "da": "Danwa", "nl": "Olandè", "en": "Anglè", "eo": "Esperanto", "et": "Estonyen",
        "tl": "Filipino", "fi": "Finwa", "fr": "Fransè", "gl": "Galisyen", "ka": "Jòjyen", "de": "Alman",
        "el": "Grèk", "gu": "Goudjarati", "ht": "Kreyòl ayisyen", "iw": "Ebre", "hi": "Endi", "hmn": "Mong",
        "hu": "Ongwa", "is": "Islandè", "id": "Endonezyen", "ga": "Ilandè", "it": "Italyen", "ja": "Japonè",
        "jw": "Javanè", "kn": "Kannada", "km": "Khmè", "ko": "Koreyen", "lo": "Lawo", "la": "Laten",
        "lv": "Letonyen", "lt": "Lityanyen", "mk": "Masedonyen", "ms": "Male", "mt": "Maltè",
        "mr": "Marati", "no": "Nòvejyen", "fa": "Pèsan", "pl": "Polonè", "pt": "Pòtigè", "ro": "Woumen",
        "ru": "Ris", "sr": "Sèb", "sk": "Slovak", "sl": "Slovèn", "es": "Panyòl", "sw": "Swahili",
        "sv": "Suedwa", "ta": "Tamoul", "te": "Telougou", "th": "Thai", "tr": "Tik", "uk": "Ikrenyen",
        "ur": "Oudou", "vi": "Vyetnamyen", "cy": "Galwa", "yi": "Yidich",
    },
    "hmn": {
        "af": "Lus Afrikaans", "sq": "Lus Albanian", "ar": "Lus Arab", "hy": "Lus Armenian",
        "az": "Lus Azerbaijan", "eu": "Lus Basque", "be": "Lus Belarus", "bn": "Lus Bengali",
        "bs": "Lus Bosnian", "bg": "Lus Bulgarian", "ca": "Lus Catalan", "ceb": "Lus Cebuano",
        "zh-CN": "Lus Suav (yooj yim)", "zh-TW": "Lus Suav (ib txwm)", "hr": "Lus Croatian",
        "cs": "Lus Czech", "da": "Lus Danish", "nl": "Lus Dutch", "en": "Lus Askiv", "eo": "Lus Esperanto",
        "et": "Lus Estonian", "tl": "Lus Filipino", "fi": "Lus Finnish", "fr": "Lus Fab Kis",
        "gl": "Lus Galician", "ka": "Lus Georgian", "de": "Lus German", "el": "Lus Greek",
        "gu": "Lus Gujarati", "ht": "Lus Haitian Creole", "iw": "Lus Henplais", "hi": "Lus Hindi",
        "hmn": "Lus Hmoob", "hu": "Lus Hungarian", "is": "Lus Icelandic", "id": "Lus Indonesian",
        "ga": "Lus Irish", "it": "Lus Italian", "ja": "Lus Nyij Pooj", "jw": "Lus Javanese",
        "kn": "Lus Kannada", "km": "Lus Khmer", "ko": "Lus Kaus Lim", "lo": "Lus Nplog", "la": "Lus Latin",
        "lv": "Lus Latvian", "lt": "Lus Lithuanian", "mk": "Lus Macedonian", "ms": "Lus Malay",
        "mt": "Lus Maltese", "mr": "Lus Marathi", "no": "Lus Norwegian", "fa": "Lus Persian",
        "pl": "Lus Polish", "pt": "Lus Portuguese", "ro": "Lus Romanian", "ru": "Lus Lavxias",
        "sr": "Lus Serbian", "sk": "Lus Slovak", "sl": "Lus Slovenian", "es": "Lus Spanish",
        "sw": "Lus Swahili", "sv": "Lus Swedish", "ta": "Lus Tamil", "te": "Lus Telugu", "th": "Lus Thaib",
        "tr": "Lus Turkish", "uk": "Lus Ukrainian", "ur": "Lus Urdu", "vi": "Lus Nyab Laj", "cy": "Lus Welsh",
        "yi": "Lus Yiddish",
    },
    "la": {
        "af": "Afrikaans", "sq": "Albanica", "ar": "Arabica", "hy": "Armeniaca", "az": "Azerbaianica",
        "eu": "Vasconica", "be": "Ruthenica Alba", "bn": "Bengalica", "bs": "Bosnica", "bg": "Bulgarica",
        "ca": "Catalana", "ceb": "Cebuana", "zh-CN": "Sinica (simplificata)", "zh-TW": "Sinica (traditionalis)",
        "hr": "Croatica", "cs": "Bohemica", "da": "Danica", "nl": "Nederlandica", "en": "Anglica",
        "eo": "Esperantica", "et": "Estonica", "tl": "Philippina", "fi": "Finnica", "fr": "Francogallica",
        "gl": "Gallaica", "ka": "Georgiana", "de": "Theodisca", "el": "Graeca", "gu": "Guzaratica",
        "ht": "Creolica Haitiana", "iw": "Hebraica", "hi": "Hindica", "hmn": "Hmongica", "hu": "Hungarica",
        "is": "Islandica", "id": "Indonesiana", "ga": "Hibernica", "it": "Italiana", "ja": "Iaponica",
        "jw": "Iavanica", "kn": "Cannadica", "km": "Cambosiana", "ko": "Coreana", "lo": "Laotiana",
        "la": "Latina", "lv": "Lettonica", "lt": "Lituanica", "mk": "Macedonica", "ms": "Malaica",
        "mt": "Melitensis", "mr": "Marathica", "no": "Norvegica", "fa": "Persica", "pl": "Polonica",
        "pt": "Lusitana", "ro": "Dacoromanica", "ru": "Russica", "sr": "Serbica", "sk": "Slovaca",
        "sl": "Slovena", "es": "Hispanica", "sw": "Suahilica", "sv": "Suecica", "ta": "Tamulica",
        "te": "Telugica", "th": "Thailandica", "tr": "Turcica", "uk": "Ucrainica", "ur": "Urdica",
        "vi": "Vietnamica", "cy": "Cambrica", "yi": "Iudaeogermanica",
    },
    "ceb": {
        "af": "Afrikaans", "sq": "Albanian", "hy": "Armenian", "az": "Azerbaijani", "eu": "Basque",
        "be": "Belarusian", "bs": "Bosnian", "bg": "Bulgarian", "ca": "Catalan", "hr": "Croatian",
        "cs": "Czech", "da": "Danish", "eo": "Esperanto", "et": "Estonian", "tl": "Filipino",
        "fi": "Finnish", "gl": "Galician", "ka": "Georgian", "el": "Griyego", "gu": "Gujarati",
        "ht": "Haitian Creole", "iw": "Hebreo", "hmn": "Hmong", "hu": "Hungarian", "is": "Icelandic",
        "ga": "Irish", "jw": "Javanese", "kn": "Kannada", "km": "Khmer", "lo": "Lao", "la": "Latin",
        "lv": "Latvian", "lt": "Lithuanian", "mk": "Macedonian", "ms": "Malay", "mt": "Maltese",
        "mr": "Marathi", "no": "Norwegian", "fa": "Persian", "ro": "Romanian", "sr": "Serbian",
        "sk": "Slovak", "sl": "Slovenian", "sw": "Swahili", "sv": "Swedish", "ta": "Tamil", "te": "Telugu",
        "uk": "Ukrainian", "ur": "Urdu", "vi": "Vietnamese", "cy": "Welsh", "yi": "Yiddish",
    },
    "eo": {"ceb": "Cebua", "hmn": "Hmonga"},
    "yi": {
        "zh-CN": "כינעזיש (פֿאַרפּשוטערט)", "zh-TW": "כינעזיש (טראַדיציאָנעל)", "gu": "גודזשאַראַטי",
        "ht": "האַיטיאַניש קרעאָליש", "hmn": "המאָנג", "ms": "מאַלײַיש", "mr": "מאַראַטהי", "te": "טעלוגו",
        "th": "טײַלענדיש", "tr": "טערקיש",
    },
}
