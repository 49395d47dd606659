package com.kelva.mobile.client.android.share.glinto;

/** A group: identity, roles, throttle, restrictions and counts. */
public final class GlintoGroup extends GlintoModel {
    GlintoGroup(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoGroup.natives
    native java.lang.String native_getCoverPhotoUrl(long p0);
    native int native_getPrivacy(long p0);
    native int native_getCountTopics(long p0);
    native int native_getThrottleCount(long p0);
    native int native_getThrottleRemaining(long p0);
    native int native_getCountPools(long p0);
    native int native_getCountMembers(long p0);
    native boolean native_isInvitationOnly(long p0);
    native boolean native_isEighteen(long p0);
    native boolean native_isModerator(long p0);
    native boolean native_isMember(long p0);
    native boolean native_isAdmin(long p0);
    native boolean native_isPhotosOk(long p0);
    native boolean native_isVideosOk(long p0);
    native boolean native_isImagesOk(long p0);
    native boolean native_isScreensOk(long p0);
    native boolean native_isArtsOk(long p0);
    native boolean native_isSafeOk(long p0);
    native boolean native_isModerateOk(long p0);
    native boolean native_isRestrictionOk(long p0);
    native boolean native_hasGeo(long p0);
    native boolean native_isPoolModerated(long p0);
    native int native_getIconServer(long p0);
    native int native_getIconFarm(long p0);
    native java.lang.String native_getThrottleMode(long p0);
    native java.lang.String native_getModeratorRole(long p0);
    native java.lang.String native_getAdminRole(long p0);
    native java.lang.String native_getMemberRole(long p0);
    native java.lang.String native_getLanguage(long p0);
    native java.lang.String native_getRules(long p0);
    native java.lang.String native_getDescription(long p0);
    native java.lang.String native_getName(long p0);
    native java.lang.String native_getId(long p0);
    native GlintoPhoto[] native_getPhotos(long p0);
    native int native_groupMerge(long p0, long p1);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
