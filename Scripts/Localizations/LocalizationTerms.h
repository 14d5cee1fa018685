// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Every term key of the interface. Code looks up the first group itself;
// the layouts bind the others to their labels.
struct LocalizationTerms {
    // Read by code.
    static constexpr std::string_view USER_DEFAULT_NAME = "user_default_name";
    // These two name the Bible's parts and have no place for a number, unlike CHAPTER_TAB, which
    // numbers the tabs of the other collections. Each key is a string_view on a literal, so it
    // lives as long as the program and can be kept or passed on without a copy.
    static constexpr std::string_view OLD_TESTAMENT = "old_testament";
    static constexpr std::string_view NEW_TESTAMENT = "new_testament";
    // The note after a key lists the places its translated text holds. With 3 and 4 this one reads
    // "3 + 4". The compiler checks neither the number of values nor their order, so a place added
    // here must be added in the calling code and in every translation too.
    static constexpr std::string_view ADULT_CHECK_DESCRIPTION = "adult_check_description";  // {0} + {1}
    static constexpr std::string_view MESSAGE_PANEL_TITLE = "message_panel_title";
    static constexpr std::string_view OPTIONS_REMOVE_USER_CONFIRMATION_TITLE = "options_remove_user_confirmation_title";
    // Only the question takes a value; its title takes none. This key is also the beginning of the
    // title's key, so the two must be compared whole: a search by prefix would find both.
    static constexpr std::string_view OPTIONS_REMOVE_USER_CONFIRMATION = "options_remove_user_confirmation";  // {0}
    static constexpr std::string_view EMAIL_MESSAGE = "email_message";
    // Tabs of collections other than the Bible: "Chapter {0}".
    static constexpr std::string_view CHAPTER_TAB = "chapter_tab";
    // The photo buttons on a device without camera or photo library.
    static constexpr std::string_view USER_IMAGE_PHOTO_NOT_AVAILABLE = "user_image_photo_not_available";
    // What the saved progress could or could not do, told to the parents.
    static constexpr std::string_view SAVED_PROGRESS_UNREADABLE_TITLE = "saved_progress_unreadable_title";
    // Like the removal question above, the text's key is the start of its title's key, and each is
    // looked up separately.
    static constexpr std::string_view SAVED_PROGRESS_UNREADABLE = "saved_progress_unreadable";
    static constexpr std::string_view SAVED_PROGRESS_TRY_AGAIN = "saved_progress_try_again";
    static constexpr std::string_view SAVED_PROGRESS_START_FRESH = "saved_progress_start_fresh";
    static constexpr std::string_view SAVED_PROGRESS_READ_ONLY = "saved_progress_read_only";
    static constexpr std::string_view SAVED_PROGRESS_IN_USE = "saved_progress_in_use";
    static constexpr std::string_view SAVED_PROGRESS_NOT_KEPT = "saved_progress_not_kept";
    static constexpr std::string_view PROGRESS_STORAGE_PERSISTENT = "progress_storage_persistent";
    static constexpr std::string_view PROGRESS_STORAGE_BEST_EFFORT = "progress_storage_best_effort";
    static constexpr std::string_view SAVED_PROGRESS_NOT_SAVED = "saved_progress_not_saved";
    // UserProfiles::Create returns null at MAX_READERS (50), but also while the saved data is not
    // loaded. A null alone therefore does not prove that this is the message to show.
    static constexpr std::string_view OPTIONS_TOO_MANY_READERS = "options_too_many_readers";  // {0}
    // The read-aloud buttons of the parents' area: "Read aloud: {0}", "Voice: {0}" and their choices.
    static constexpr std::string_view OPTIONS_READ_ALOUD = "options_read_aloud";  // {0}
    // The three choices are terms of their own that go into {0} of OPTIONS_READ_ALOUD, so a
    // button's label takes two lookups: first the choice, then the sentence around it. Both must
    // come from the same language.
    static constexpr std::string_view OPTIONS_READ_ALOUD_OFF = "options_read_aloud_off";
    static constexpr std::string_view OPTIONS_READ_ALOUD_ON_TAP = "options_read_aloud_on_tap";
    static constexpr std::string_view OPTIONS_READ_ALOUD_AUTOMATIC = "options_read_aloud_automatic";
    // The same pattern as the button above: {0} is filled with the text of the slower or the
    // normal term, not with a number.
    static constexpr std::string_view OPTIONS_READ_ALOUD_SPEED = "options_read_aloud_speed";  // {0}
    static constexpr std::string_view OPTIONS_READ_ALOUD_SLOWER = "options_read_aloud_slower";
    static constexpr std::string_view OPTIONS_READ_ALOUD_NORMAL = "options_read_aloud_normal";
    // Listen to me read: the parents' setting ("Listen to me read: {0}", off
    // or on), what the microphone is used for, a reading's result ("You read
    // {0} of {1} words") and a microphone that does not work.
    static constexpr std::string_view LISTEN_SETTING = "listen_setting";  // {0}
    // A value for {0} of LISTEN_SETTING, not a label by itself. The setting is off or on, and of
    // the two only on has a term in this group.
    static constexpr std::string_view LISTEN_ON = "listen_on";
    static constexpr std::string_view LISTEN_PRIVACY = "listen_privacy";
    // {0} is the words read and {1} the words there were: 7 and 9 give "You read 7 of 9 words". A
    // translation may put {1} first, so values go by their number and not by their position in the
    // sentence.
    static constexpr std::string_view LISTEN_RESULT = "listen_result";  // {0} {1}
    static constexpr std::string_view LISTEN_NO_MICROPHONE = "listen_no_microphone";
    // The progress page's readings: "{0} words a minute, read aloud (last {1})",
    // "Words helped most: {0}", or none yet.
    static constexpr std::string_view PROGRESS_READING = "progress_reading";  // {0} {1}
    // There is one place for all the words, so several must be joined into a single text before
    // they are put in.
    static constexpr std::string_view PROGRESS_READING_HELPED = "progress_reading_helped";  // {0}
    // A whole sentence for a reader without readings. It has no places, so it replaces the two
    // terms above instead of filling them.
    static constexpr std::string_view PROGRESS_READING_NONE = "progress_reading_none";
    // The credits page, a paragraph each in this order; the licence texts
    // themselves ship as written.
    static constexpr std::string_view CREDITS_LINES[] = {"credits_thanks",  "credits_letters", "credits_other_letters",
                                                         "credits_pictures", "credits_sounds",  "credits_stories",
                                                         "credits_program"};
    // Export and import of readers, told to the parents.
    static constexpr std::string_view READERS_EXPORT_BUTTON = "readers_export_button";
    static constexpr std::string_view READERS_IMPORT_BUTTON = "readers_import_button";
    static constexpr std::string_view READERS_IMPORT_CHOOSE = "readers_import_choose";
    static constexpr std::string_view READERS_IMPORT_NO_FILES = "readers_import_no_files";  // {0}
    // Success takes two values and failure one, so the two results cannot share the same call with
    // just the key exchanged.
    static constexpr std::string_view READERS_EXPORT_DONE = "readers_export_done";  // {0} {1}
    static constexpr std::string_view READERS_EXPORT_FAILED = "readers_export_failed";  // {0}
    // UserProfiles makes and saves nothing before the database has read the saved profiles. That
    // state is different from a list that is loaded and short, which is why it has a message of
    // its own.
    static constexpr std::string_view READERS_NOT_LOADED = "readers_not_loaded";
    // This and the next four are different reasons for turning a file down, and each takes one
    // value. They can be exchanged for one another in a call, which is not so for
    // READERS_IMPORT_NOT_SAVED and READERS_IMPORT_EMPTY, as these take none.
    static constexpr std::string_view READERS_IMPORT_UNREADABLE = "readers_import_unreadable";  // {0}
    static constexpr std::string_view READERS_IMPORT_TOO_LARGE = "readers_import_too_large";  // {0}
    static constexpr std::string_view READERS_IMPORT_DAMAGED = "readers_import_damaged";  // {0}
    static constexpr std::string_view READERS_IMPORT_UNKNOWN_VERSION = "readers_import_unknown_version";  // {0}
    static constexpr std::string_view READERS_IMPORT_WRONG_SHAPE = "readers_import_wrong_shape";  // {0}
    static constexpr std::string_view READERS_IMPORT_NOT_SAVED = "readers_import_not_saved";
    // Added, merged and left out are separate sentences with their own values, so one import that
    // did several of these things can be told in parts.
    static constexpr std::string_view READERS_IMPORT_ADDED = "readers_import_added";  // {0}
    static constexpr std::string_view READERS_IMPORT_MERGED = "readers_import_merged";  // {0}
    static constexpr std::string_view READERS_IMPORT_LEFT_OUT = "readers_import_left_out";  // {0} {1}
    static constexpr std::string_view READERS_IMPORT_EMPTY = "readers_import_empty";
    static constexpr std::string_view READERS_NAMES_MORE = "readers_names_more";  // {0} {1}
    // A readers file leaves out a profile whose identity is not saved on this device, as
    // UserProfiles::IsLasting tells. Unlike READERS_IMPORT_LEFT_OUT, this text has one place and
    // not two.
    static constexpr std::string_view READERS_EXPORT_LEFT_OUT = "readers_export_left_out";  // {0}
    static constexpr std::string_view READERS_IMPORT_FUTURE = "readers_import_future";  // {0}
    static constexpr std::string_view READERS_IMPORT_OLD_KIND = "readers_import_old_kind";
    static constexpr std::string_view READERS_IMPORT_OTHER_NAME = "readers_import_other_name";  // {0} {1}

    // The parents' progress page of one reader.
    static constexpr std::string_view GAME_MODE_BASIC_PRIMER = "game_mode_basic_primer";
    // A new game mode needs its own constant here and its key written again in All, because
    // nothing derives one from the other.
    static constexpr std::string_view GAME_MODE_ANIMALS = "game_mode_animals";
    static constexpr std::string_view GAME_MODE_COUNTRIES = "game_mode_countries";
    static constexpr std::string_view GAME_MODE_BIBLE = "game_mode_bible";
    static constexpr std::string_view GAME_MODE_FIRST_STEPS = "game_mode_first_steps";
    static constexpr std::string_view PROGRESS_TITLE = "progress_title";  // {0}
    static constexpr std::string_view PROGRESS_STARS = "progress_stars";  // {0} {1}
    static constexpr std::string_view PROGRESS_LEVELS = "progress_levels";  // {0} {1}
    static constexpr std::string_view PROGRESS_LAST_PLAYED = "progress_last_played";  // {0}
    // Used in place of PROGRESS_LAST_PLAYED, which cannot be shown without a value for its {0}.
    static constexpr std::string_view PROGRESS_NOT_PLAYED = "progress_not_played";
    static constexpr std::string_view PROGRESS_THIS_WEEK = "progress_this_week";  // {0}
    // Levels come first: 3 levels played 5 times in all means {0} is 3 and {1} is 5. Swapped
    // values would still compile and show a believable but wrong sentence. The key begins with the
    // whole of PROGRESS_THIS_WEEK's key, which has only one place.
    static constexpr std::string_view PROGRESS_THIS_WEEK_PLAYS = "progress_this_week_plays";  // {0} levels, {1} plays
    static constexpr std::string_view PROGRESS_HARDEST = "progress_hardest";  // {0}
    // The sentence for when no hardest one can be named; it has no place to fill.
    static constexpr std::string_view PROGRESS_HARDEST_UNKNOWN = "progress_hardest_unknown";
    static constexpr std::string_view PROGRESS_KIND_PICTURES = "progress_kind_pictures";
    static constexpr std::string_view PROGRESS_KIND_WORDS = "progress_kind_words";
    static constexpr std::string_view PROGRESS_KIND_STORIES = "progress_kind_stories";
    static constexpr std::string_view PROGRESS_KIND_LISTEN = "progress_kind_listen";
    static constexpr std::string_view PROGRESS_KIND_SOUNDS = "progress_kind_sounds";
    static constexpr std::string_view PROGRESS_KIND_BUILD_WORD = "progress_kind_build_word";
    static constexpr std::string_view PROGRESS_KIND_WORD_ORDER = "progress_kind_word_order";
    static constexpr std::string_view PROGRESS_AVERAGE = "progress_average";  // {0} {1}
    // The mark between the whole and the decimal part depends on the language, so a number is put
    // together around this term: 2 and 5 give "2.5" in English and "2,5" in Spanish. Default C++
    // formatting would write a point in every language.
    static constexpr std::string_view PROGRESS_DECIMAL_SEPARATOR = "progress_decimal_separator";
    static constexpr std::string_view PROGRESS_RETRY_LEVEL = "progress_retry_level";  // {0} {1}
    // Dates: "date_format" ({0} day, {1} month, {2} year), "date_first_day", "date_month_1" to "date_month_12".
    static constexpr std::string_view DATE_FORMAT = "date_format";
    // The first of the month has its own term because some languages write it unlike the other
    // days, as French does with "1er". Its text takes the day's place, {0}, in DATE_FORMAT.
    static constexpr std::string_view DATE_FIRST_DAY = "date_first_day";
    // Not a term but the start of twelve. The month follows as a plain number from 1 to 12, so
    // March is "date_month_3"; "date_month_03" matches nothing, and a month counted from 0, as in
    // std::tm, needs 1 added first.
    static constexpr std::string_view DATE_MONTH_PREFIX = "date_month_";

    // The first steps' levels: their instructions, and the card of a level
    // that cannot be played without a voice.
    static constexpr std::string_view LEVEL_SOUND_START_INSTRUCTION = "level_sound_start_instruction";  // {0}
    // Rhymes and starting sounds have separate instructions, each with one value, so the kind of
    // level decides the key while the call stays the same.
    static constexpr std::string_view LEVEL_SOUND_RHYME_INSTRUCTION = "level_sound_rhyme_instruction";  // {0}

    // The keys are written out again here, not taken from the constants, so a renamed or new key
    // must be changed in both places; a slip still compiles. It also holds keys without a
    // constant, such as "menu_title", which the layouts use, and the twelve full month keys
    // instead of their prefix. The order differs from the constants', so look entries up by text,
    // not by index. Case counts, as "App_Name" shows. The array's size follows from its entries.
    static constexpr std::string_view All[] = {
        "user_default_name", "old_testament", "new_testament", "adult_check_description", "message_panel_title",
        "options_remove_user_confirmation_title", "options_remove_user_confirmation", "email_message",
        "adult_check_title", "adult_check_cancel", "adult_check_respond",
        "message_panel_ok", "message_panel_accept", "message_panel_cancel",
        "level_text_selection_instruction", "level_questions_done", "level_image_selection_instruction", "level_finish_try_again",
        "level_questions_instruction", "game_mode_basic_primer", "game_mode_animals", "game_mode_countries", "game_mode_bible",
        "options_users_title", "options_add_users", "options_card_title", "options_name_title", "options_reader_number_title",
        "options_language_select_title",
        "options_rate_app_title", "options_rate_app_subtitle", "options_rate_app_subtitle_2", "options_rate_app_app_store",
        "options_rate_app_email", "options_rate_app_no_thanks",
        "user_image_panel_change_photo", "user_image_panel_save", "user_image_panel_cancel", "user_image_panel_take_photo",
        "user_image_panel_use_existing",
        "App_Name", "menu_title", "menu_subtitle_2", "game_mode_select_title",
        "user_image_ask_camera_permission", "user_image_ask_storage_permission", "user_image_dont_have_camera_permission",
        "user_image_dont_have_storage_permission",
        "chapter_tab", "level_select_no_chapters", "credits_title", "user_image_photo_not_available", "options_music_volume",
        "options_sounds_volume", "saved_progress_unreadable_title", "saved_progress_unreadable", "saved_progress_try_again",
        "saved_progress_start_fresh", "saved_progress_read_only", "saved_progress_in_use", "saved_progress_not_saved",
        "options_too_many_readers",
        "options_read_aloud", "options_read_aloud_off", "options_read_aloud_on_tap", "options_read_aloud_automatic",
        "options_read_aloud_speed", "options_read_aloud_slower", "options_read_aloud_normal",
        "credits_thanks", "credits_letters", "credits_other_letters", "credits_pictures", "credits_sounds",
        "credits_stories", "credits_program",
        "readers_export_button", "readers_import_button", "readers_import_choose", "readers_import_no_files",
        "readers_export_done", "readers_export_failed", "readers_not_loaded", "readers_import_unreadable",
        "readers_import_too_large", "readers_import_damaged", "readers_import_unknown_version",
        "readers_import_wrong_shape", "readers_import_not_saved", "readers_import_added", "readers_import_merged",
        "readers_import_left_out", "readers_import_empty", "readers_names_more", "readers_export_left_out",
        "readers_import_future", "readers_import_old_kind", "readers_import_other_name",
        "progress_button",
        "progress_title",
        "progress_stars",
        "progress_levels",
        "progress_last_played",
        "progress_not_played",
        "progress_this_week",
        "progress_this_week_plays",
        "progress_hardest",
        "progress_hardest_unknown",
        "progress_kinds_title",
        "progress_kind_pictures",
        "progress_kind_words",
        "progress_kind_stories",
        "progress_average",
        "progress_decimal_separator",
        "progress_try_again_title",
        "progress_try_again_none",
        "progress_retry_level",
        "date_format",
        "date_first_day",
        "date_month_1",
        "date_month_2",
        "date_month_3",
        "date_month_4",
        "date_month_5",
        "date_month_6",
        "date_month_7",
        "date_month_8",
        "date_month_9",
        "date_month_10",
        "date_month_11",
        "date_month_12",
        "game_mode_first_steps",
        "progress_kind_listen",
        "progress_kind_sounds",
        "progress_kind_build_word",
        "progress_kind_word_order",
        "level_listen_instruction",
        "level_sound_start_instruction",
        "level_sound_rhyme_instruction",
        "level_build_word_instruction",
        "level_word_order_instruction",
        "level_needs_voice",
        "progress_letters_title",
    };
};
