// placeholder until the road test lands
