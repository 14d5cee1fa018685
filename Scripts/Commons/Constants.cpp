/*
 * Fills the two iOS review page addresses from the app settings, by key.
 */
#include "Scripts/Commons/Constants.h"

#include "Scripts/Commons/AppSettings.h"

const std::string Constants::URL_IOS_REVIEW_KIVO = AppSettings::Text("URL_IOS_REVIEW_KIVO");
const std::string Constants::URL_IOS_REVIEW_KIVO_BIBLE = AppSettings::Text("URL_IOS_REVIEW_KIVO_BIBLE");
