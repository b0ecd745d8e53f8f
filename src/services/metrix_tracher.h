// MetrixTracher: the second analytics service's tracked actions. Each call reports one action
// by its slug; until the service's uploader exists, a call writes a log line naming the slug.
#pragma once

class MetrixTracher {
public:
    // The player opened the group selection ("playButtonclickSlug").
    static void CallClickPlayButtonSlugEvent();
    // The player looked at the crows' group of levels ("crowLevelClickSlug").
    static void CallCrowLevelSlugEvent();
    // A rewarded video paid its reward ("videoClickSlug").
    static void CallVideoClickSlugEvent();
};
