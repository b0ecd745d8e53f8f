// MetrixTracher: each action written as a log line for now.
#include "services/metrix_tracher.h"

#include "platform/core/log.h"

void MetrixTracher::CallClickPlayButtonSlugEvent() { engine::Debug::Log("MetrixTracher: playButtonclickSlug"); }

void MetrixTracher::CallCrowLevelSlugEvent() { engine::Debug::Log("MetrixTracher: crowLevelClickSlug"); }

void MetrixTracher::CallVideoClickSlugEvent() { engine::Debug::Log("MetrixTracher: videoClickSlug"); }
