package com.kelva.mobile.client.android.share.glinto;

/** A member of the service: identity, icons, counts and relationship flags. */
public final class GlintoPerson extends GlintoModel {
    GlintoPerson(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoPerson.natives
    native java.lang.String native_getWebsiteUrl(long p0);
    native java.lang.String native_getWebsiteName(long p0);
    native java.lang.String native_getUserName(long p0);
    native java.lang.String native_getTimeZoneOffset(long p0);
    native java.lang.String native_getTimeZoneLabel(long p0);
    native java.lang.String native_getRealName(long p0);
    native int native_getPhotosViews(long p0);
    native java.lang.String native_getPhotosFirstDateTaken(long p0);
    native long native_getPhotosFirstDate(long p0);
    native int native_getPhotosCount(long p0);
    native java.lang.String native_getNsid(long p0);
    native java.lang.String native_getLocation(long p0);
    native int native_getIsPro(long p0);
    native int native_getIsIgnored(long p0);
    native int native_getIsFriend(long p0);
    native int native_getIsFamily(long p0);
    native int native_getIsContact(long p0);
    native java.lang.String native_getIconUrlSmall(long p0);
    native java.lang.String native_getIconUrlRetina(long p0);
    native java.lang.String native_getIconUrlMedium(long p0);
    native java.lang.String native_getIconUrlLarge(long p0);
    native java.lang.String native_getIconUrlDefault(long p0);
    native int native_getIconServer(long p0);
    native int native_getIconFarm(long p0);
    native int native_getGroupsCount(long p0);
    native int native_getGroupsAdminCount(long p0);
    native java.lang.String native_getGender(long p0);
    native int native_getFollowing(long p0);
    native int native_getFollower(long p0);
    native int native_getFavoritesCount(long p0);
    native java.lang.String native_getDescription(long p0);
    native java.lang.String native_getCoverPhotoUrl(long p0);
    native int native_getCoverPhotoServer(long p0);
    native int native_getCoverPhotoFarm(long p0);
    native int native_getAlbumsCount(long p0);
    native boolean native_setWebsiteUrl(long p0, java.lang.String p1);
    native boolean native_setWebsiteName(long p0, java.lang.String p1);
    native boolean native_setUserName(long p0, java.lang.String p1);
    native boolean native_setTimeZoneOffset(long p0, java.lang.String p1);
    native boolean native_setTimeZoneLabel(long p0, java.lang.String p1);
    native boolean native_setRealName(long p0, java.lang.String p1);
    native boolean native_setPhotosViews(long p0, int p1);
    native boolean native_setPhotosFirstDateTaken(long p0, java.lang.String p1);
    native boolean native_setPhotosFirstDate(long p0, long p1);
    native boolean native_setPhotosCount(long p0, int p1);
    native boolean native_setNsid(long p0, java.lang.String p1);
    native boolean native_setLocation(long p0, java.lang.String p1);
    native boolean native_setIsPro(long p0, int p1);
    native boolean native_setIsIgnored(long p0, int p1);
    native boolean native_setIsFriend(long p0, int p1);
    native boolean native_setIsFamily(long p0, int p1);
    native boolean native_setIsContact(long p0, int p1);
    native boolean native_setIconUrlSmall(long p0, java.lang.String p1);
    native boolean native_setIconUrlRetina(long p0, java.lang.String p1);
    native boolean native_setIconUrlMedium(long p0, java.lang.String p1);
    native boolean native_setIconUrlLarge(long p0, java.lang.String p1);
    native boolean native_setIconUrlDefault(long p0, java.lang.String p1);
    native boolean native_setIconServer(long p0, int p1);
    native boolean native_setIconFarm(long p0, int p1);
    native boolean native_setGroupsCount(long p0, int p1);
    native boolean native_setGroupsAdminCount(long p0, int p1);
    native boolean native_setGender(long p0, java.lang.String p1);
    native boolean native_setFollowing(long p0, int p1);
    native boolean native_setFollower(long p0, int p1);
    native boolean native_setFavoritesCount(long p0, int p1);
    native boolean native_setDescription(long p0, java.lang.String p1);
    native boolean native_setCoverPhotoUrl(long p0, java.lang.String p1);
    native boolean native_setCoverPhotoServer(long p0, int p1);
    native boolean native_setCoverPhotoFarm(long p0, int p1);
    native boolean native_setAlbumsCount(long p0, int p1);
    native int native_personMerge(long p0, long p1);
    native GlintoPerson native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
