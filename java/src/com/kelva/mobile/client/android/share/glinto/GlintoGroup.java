package com.kelva.mobile.client.android.share.glinto;

import java.util.List;

/**
 * A group: identity, texts, the caller's roles, the throttle, what its pool takes, and counts.
 *
 * <p>A field that the reply did not give reads as null (texts, lists) or -1 (numbers); the
 * boolean getters are true only when the reply said 1. A closed wrapper reads as no group: null,
 * 0 and false.
 */
public final class GlintoGroup extends GlintoModel {
    GlintoGroup(long handle) {
        super(handle);
    }

    /** The address of the cover photo, or null when the reply did not give it. */
    public String getCoverPhotoUrl() {
        return native_getCoverPhotoUrl(handle());
    }

    /**
     * The privacy (1 private, 2 invitation only, 3 public), or -1 when the reply did not give
     * it.
     */
    public int getPrivacy() {
        return native_getPrivacy(handle());
    }

    /** How many discussion topics it has, or -1 when the reply did not say. */
    public int getCountTopics() {
        return native_getCountTopics(handle());
    }

    /** How many photos a member may add per throttle period, or -1 when the reply did not say. */
    public int getThrottleCount() {
        return native_getThrottleCount(handle());
    }

    /** How many more the caller may add in this period, or -1 when the reply did not say. */
    public int getThrottleRemaining() {
        return native_getThrottleRemaining(handle());
    }

    /** How many photos its pool holds, or -1 when the reply did not say. */
    public int getCountPools() {
        return native_getCountPools(handle());
    }

    /** How many members it has, or -1 when the reply did not say. */
    public int getCountMembers() {
        return native_getCountMembers(handle());
    }

    /** Whether one joins only by invitation. */
    public boolean isInvitationOnly() {
        return native_isInvitationOnly(handle());
    }

    /** Whether it is for adults only. */
    public boolean isEighteen() {
        return native_isEighteen(handle());
    }

    /** Whether the caller moderates it. */
    public boolean isModerator() {
        return native_isModerator(handle());
    }

    /** Whether the caller is a member. */
    public boolean isMember() {
        return native_isMember(handle());
    }

    /** Whether the caller runs it. */
    public boolean isAdmin() {
        return native_isAdmin(handle());
    }

    /** Whether its pool takes photos. */
    public boolean isPhotosOk() {
        return native_isPhotosOk(handle());
    }

    /** Whether its pool takes videos. */
    public boolean isVideosOk() {
        return native_isVideosOk(handle());
    }

    /** Whether its pool takes illustrations and art. */
    public boolean isImagesOk() {
        return native_isImagesOk(handle());
    }

    /** Whether its pool takes screenshots. */
    public boolean isScreensOk() {
        return native_isScreensOk(handle());
    }

    /** Whether its pool takes works of art. */
    public boolean isArtsOk() {
        return native_isArtsOk(handle());
    }

    /** Whether its pool takes safe content. */
    public boolean isSafeOk() {
        return native_isSafeOk(handle());
    }

    /** Whether its pool takes moderate content. */
    public boolean isModerateOk() {
        return native_isModerateOk(handle());
    }

    /** Whether its pool takes restricted content. */
    public boolean isRestrictionOk() {
        return native_isRestrictionOk(handle());
    }

    /** Whether its pool takes only geotagged photos. */
    public boolean hasGeo() {
        return native_hasGeo(handle());
    }

    /** Whether additions to its pool are moderated. */
    public boolean isPoolModerated() {
        return native_isPoolModerated(handle());
    }

    /** The server of its icon, or -1 when the reply did not give it. */
    public int getIconServer() {
        return native_getIconServer(handle());
    }

    /** The farm of its icon, or -1 when the reply did not give it. */
    public int getIconFarm() {
        return native_getIconFarm(handle());
    }

    /** The throttle period ("day", "week", "none", ...), or null when the reply did not give it. */
    public String getThrottleMode() {
        return native_getThrottleMode(handle());
    }

    /** What it calls its moderators, or null when the reply did not give it. */
    public String getModeratorRole() {
        return native_getModeratorRole(handle());
    }

    /** What it calls its administrators, or null when the reply did not give it. */
    public String getAdminRole() {
        return native_getAdminRole(handle());
    }

    /** What it calls its members, or null when the reply did not give it. */
    public String getMemberRole() {
        return native_getMemberRole(handle());
    }

    /** Its language, or null when the reply did not give it. */
    public String getLanguage() {
        return native_getLanguage(handle());
    }

    /** Its rules, or null when the reply did not give it. */
    public String getRules() {
        return native_getRules(handle());
    }

    /** The description, or null when the reply did not give it. */
    public String getDescription() {
        return native_getDescription(handle());
    }

    /** The name, or null when the reply did not give it. */
    public String getName() {
        return native_getName(handle());
    }

    /** The group's id. */
    public String getId() {
        return native_getId(handle());
    }

    /**
     * Some photos of its pool: new wrappers, each with a reference of its own (close each), in
     * order; null when the reply did not give them.
     */
    public List<GlintoPhoto> getPhotos() {
        return listOf(native_getPhotos(handle()));
    }

    /**
     * Fills what this group does not know from another description of the same group (the same
     * id), without overwriting what it knows.
     * @return true when merged; false when the ids differ, either wrapper is closed, or memory
     * ran out (what was merged stays merged)
     */
    public boolean merge(GlintoGroup source) {
        return native_groupMerge(handle(), source == null ? 0 : source.handle()) == 0;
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
